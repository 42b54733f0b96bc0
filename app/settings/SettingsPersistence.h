#pragma once

#include "Profile.h"
#include "SettingsContext.h"

#include <cstdint>
#include <span>

// The Number of each stretch of the table, elements 1 to
// NumStretchesOnDisk in table order: the default stretch sequence.
using StretchNumbers = std::span<const int16_t>;

// Fills the settings record once at start-up, after the stretch library
// is loaded (NumStretchesOnDisk set): from the settings key when it
// exists, otherwise from the defaults file, the distribution data and the
// folders, and then writes the whole record (first run). Then moves the
// defaults file's tracker entries into the settings key once.
void LoadSettings(SettingsContext& context, StretchNumbers stretchNumbers);
// The same with the defaults file already read (a start reads it once).
void LoadSettings(SettingsContext& context, StretchNumbers stretchNumbers, const ProfileReader& defaults);

// The two load paths of LoadSettings.
void LoadIniDefaults(SettingsContext& context, StretchNumbers stretchNumbers, const ProfileReader& defaults);
void LoadRegistrySettings(SettingsContext& context, StretchNumbers stretchNumbers);

// Writes every persisted value of the record to the settings key (created
// when missing); writes nothing when the key cannot be opened or created.
// False when the values did not reach the store (the record in memory is
// kept either way).
bool SaveSettings(SettingsContext& context);

// Copies [Tracker] "File" 1..32 of the defaults file to the values
// "TrackerFile" n of the settings key, once ("IsTrackerInRegistry").
void MoveTrackerFiles(SettingsContext& context, const ProfileReader& defaults);
