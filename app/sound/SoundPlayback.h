#pragma once

#include "SoundContext.h"

#include <QString>

#include <cstdint>

// The program's sounds: at most one sound or song plays at a time. Every
// operation returns when its work is done; the sound itself plays on in the
// background. None reports an error: what cannot be played is not heard.

// Starts name (a full path, or a desktop sound name such as "Asterisk") as
// the current sound, replacing the one that plays; loop repeats a ".wav"
// until stopped. An empty name only stops the current sound. A ".mp3",
// ".wav" or ".wma" file that does not exist is not played and does not stop
// what plays.
void PlaySoundFile(SoundContext& sound, const QString& name, bool loop);

// Stops the current sound or song at once.
void StopSound(SoundContext& sound);

// Lowers the current sound in steps over about 1.5 seconds and stops it,
// blocking meanwhile; the output volume is left as it was before.
void FadeOutSound(SoundContext& sound);

// Waits until more than `seconds` have passed on the clock's platform
// timer; when the timer passes midnight the wait starts over.
void WaitSeconds(SoundContext& sound, double seconds);

// The alert the callers sound instead of a file when there is no sound
// device.
void Beep();

// Stores and reads the directory handed between the music dialog and the
// directory picker.
void SetPickedDirectory(SoundContext& sound, const QString& path);
QString GetPickedDirectory(const SoundContext& sound);
