#pragma once

#include "Clock.h"
#include "CommandLine.h"
#include "LangTable.h"
#include "LibraryContext.h"
#include "PlaybackState.h"
#include "RegistryStore.h"
#include "Settings.h"
#include "SettingsContext.h"
#include "SettingsPersistence.h"
#include "SettingsStatLog.h"
#include "StatLog.h"
#include "StretchRecord.h"
#include "tandem.h"

#include <QString>

#include <cstdint>

// State of the break schedule that lives for the whole run.
struct ScheduleState
{
    int16_t StretchAction = 0; // the answer to the latest reminder (action code)
    int32_t SecondsPerDay = 86400;
    bool HelpShown = false;
    int16_t LastPopDay = 0;
    int32_t LastPopSeconds = 0;
    TandemHandle PrevActiveWindow = 0;
    int16_t StretchesShown = 0;
    int16_t PrevWindowState = 0; // 0 normal, 1 minimised, 2 maximised
};

// Everything kelvara keeps while it runs, owned by the application object
// and handed to the windows. Each test builds its own.
struct KelvaraState
{
    KelvaraState(const Clock& c, QString folder, const QString& registryFile = DefaultRegistryFile())
        : clock(c), programFolder(std::move(folder)), registry(registryFile)
    {
    }
    KelvaraState(const KelvaraState&) = delete;
    KelvaraState& operator=(const KelvaraState&) = delete;

    const Clock& clock;
    QString programFolder; // the folder of the kelvara program file
    CommandLineFlags flags;
    ScheduleState schedule;
    LangTable lang;
    Settings settings;
    RegistryStore registry;
    SettingsContext settingsContext{settings, registry, programFolder};
    StretchTable Stretches;
    PlaybackState playback;
    LibraryContext library{settings, Stretches, playback, [this] { SaveSettings(settingsContext); }};
    SettingsStatLog statEnvironment{settingsContext};
    StatLog statLog{clock, programFolder, statEnvironment};

    QString LangText(QByteArrayView key) const { return lang.LangText(key); }
};
