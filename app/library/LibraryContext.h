#pragma once

#include "PlaybackState.h"
#include "StretchRecord.h"

#include <functional>

struct Settings;

// What the walk through the stretch sequence reads and changes: the
// settings record, the stretch table, the state of the stretch on show,
// and how the settings record is saved (bound to SaveSettings).
struct LibraryContext
{
    Settings& settings;
    StretchTable& Stretches;
    PlaybackState& playback;
    std::function<void()> saveSettings;
};
