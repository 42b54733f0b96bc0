#pragma once

#include <QString>

#include <cstdint>

// The state of the stretch on show and of its clip.
struct PlaybackState
{
    int16_t CurrentStretch = 0;  // table index of the stretch on show; 0 none
    bool LastStanding = false;   // Standing of the stretch shown last
    bool PromptShown = false;    // the stand-up or sit-down prompt waits
    int16_t AniDeviceId = 0;     // the opened clip; 0 before the first open
    QString AniFile;             // the clip opened last
    bool AniClosed = false;      // the clip was closed after AniFile was opened
    QString VoiceFile;           // voice of the stretch on show; empty when none
    QString PreviousClipFile;    // temporary clip file of the stretch on show
    double StretchStartTime = 0; // platform timer when the stretch started
};
