#pragma once

#include "Settings.h"
#include "SettingsPersistence.h"

#include <QString>

// Steps shared by the first-run and the registry load.

// Sequence 1..n = the stretch numbers in table order, the rest cleared;
// n is NumStretchesOnDisk (no more than the numbers given, at most 256).
void FillDefaultSequence(Settings& settings, StretchNumbers stretchNumbers);

// SplashSequence 1..n = 1..n, the rest cleared; n is NumSplashImagesOnDisk
// (at most 128).
void FillDefaultSplashSequence(Settings& settings);

// Brings each stored position and count into the list it indexes
// (CurrentSeq and SequenceCount 0..256, CurrentImageSeq and
// SplashSequenceCount 0..128, CurrentSound 0..64), so that a damaged or
// hand-edited store never makes a reader step outside a list. A position
// beyond its list's end is taken as its last, one below 1 as none.
void KeepPositionsInLists(Settings& settings);

// SoundList from the "*.wav" files of SoundDirectory in name order, each
// looped; at most 64 entries, the rest cleared.
void FillSoundListFromFolder(Settings& settings);

// The number of message pictures: hint bitmaps of the program folder and
// bird pictures with their songs.
int CountMessageImages(const QString& programFolder, const QString& birdSongsDirectory);

// A folder of the program folder ("BirdSongs", "Sounds").
QString DefaultSubfolder(const QString& programFolder, const char* name);

// Makes one folder level; a failure (it exists, or its parent does not) is
// of no consequence to the caller.
void CreateFolder(const QString& path);
