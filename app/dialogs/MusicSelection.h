#pragma once

#include "OrderRules.h"
#include "Settings.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

// The rules of the music selection, as plain data: the folder it lists,
// the sound files found there, and the working list of songs being
// edited. Entries of the order carry the number of their working record;
// the numbers stay when lines move and close up when a song is removed.

// The entries of the music list (SoundList 1..64).
inline constexpr int kMusicListSize = 64;
// The songs the dialog adds at most: with its end line the order shows 64
// lines. A list of 64 songs read from the settings is shown whole.
inline constexpr int kMaxAddedSongs = 63;

// The songs known to an open music dialog: records 1..count.
struct MusicWorkingList
{
    std::array<SoundEntry, kMusicListSize + 1> records{}; // element 0 unused
    int count = 0;
};

// The folder a typed or stored path names: surrounding spaces removed and
// one trailing separator dropped. The file system root stays "/".
QString ListedFolder(const QString& path);

// The files of the folder whose names end in the extension (".mp3"; any
// case), in name order (case folded). Only plain files (or links to them)
// that are not hidden; a name that is no valid UTF-8 is listed with U+FFFD
// in place of its stray bytes. Empty when the folder cannot be listed or
// is empty text.
QStringList FilesOfType(const QString& folder, const QString& extension);

// The extensions the music list offers, in the order they are listed.
// Other kinds (".ogg" among them) are never offered.
QStringList SoundExtensions();

// The text a list shows for a file name: characters that cannot stand on
// one line (a newline, a tab) shown as U+FFFD, followed by one blank.
QString SoundLineText(const QString& fileName);

// Whether the folder's file can be opened by the name it was listed with.
// A name whose bytes are not valid UTF-8 is listed with U+FFFD in their
// place, and under that name the file cannot be found again.
bool NameReachable(const QString& folder, const QString& fileName);

// The line of a song: the part of its path after the last separator,
// shown as SoundLineText; nothing when the path (without surrounding
// spaces) has no separator.
std::optional<QString> SongLineText(const QString& soundFile);

// The music list of the settings as the dialog opens it: the entries up to
// the first empty one, each as a working record with its line. An entry
// that gets no line is left out, as nothing could store it again.
struct LoadedMusic
{
    MusicWorkingList work;
    std::vector<OrderEntry> lines;
};
LoadedMusic LoadMusicList(const Settings& settings);

// Makes the next working record for a song (not looped) and gives its
// number; 0 when all 64 records are in use.
int AddWorkingRecord(MusicWorkingList& work, const QString& soundFile);

// Removes working record d; the records after it move down one place.
void RemoveWorkingRecord(MusicWorkingList& work, int d);

// What OK stores: SoundList 1.. = the working records named by the order,
// each looped; every later entry up to 64 emptied.
void StoreMusicList(Settings& settings, const MusicWorkingList& work, const std::vector<int>& order);
