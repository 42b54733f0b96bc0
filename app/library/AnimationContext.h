#pragma once

#include "ClipDevice.h"
#include "PlaybackState.h"
#include "Settings.h"
#include "SoundContext.h"
#include "StretchRecord.h"
#include "StretchView.h"

#include <QString>

#include <functional>

class Clock;

// What the showing of a stretch works on. The application object builds
// one for the main window and keeps it for the whole run; every test builds
// its own.
struct AnimationContext
{
    PlaybackState& state;          // the stretch on show and its clip
    const StretchTable& Stretches; // Title, Instructions, Standing, Path
    const Settings& settings;      // StandingSeconds, VoiceInstruction, Sound
    StretchView& view;             // the main window
    ClipDevice& clips;             // the clip player
    SoundContext& sound;           // the voice instructions
    const Clock& clock;            // the platform timer
    // The language text of a key ("PleaseStand", "PleaseSit",
    // "ToSelectStretches").
    std::function<QString(const char* key)> langText;
    // Lets the window process its events while the stand-up prompt waits;
    // called between two checks of the timer. Empty: process the pending
    // events, then sleep 10 ms. A test with a fake clock advances it here.
    std::function<void()> letEventsRun;
};
