#pragma once

#include "Clock.h"
#include "Settings.h"
#include "SoundDevice.h"
#include "SoundState.h"

#include <QString>

#include <functional>

// What the sound operations work on: the sound state they own and the
// things they use. The application object builds one and keeps it for the
// whole run; every test builds its own.
struct SoundContext
{
    Settings& settings;    // Sound, SoundList, CurrentSound
    SoundDevice& device;   // the sound output
    const Clock& clock;    // the fade's waits read its platform timer
    QString programFolder; // holds "off.wav"
    // Writes the whole settings record; PlayNextSong calls it when it moves
    // CurrentSound.
    std::function<void()> saveSettings;
    // Called between two readings of the clock while the fade waits; empty
    // sleeps a millisecond. A test with a fake clock advances it here.
    std::function<void()> pauseBriefly;
    SoundState state;
};
