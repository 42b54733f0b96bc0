#pragma once

#include "BreakTimerState.h"
#include "ClipDevice.h"
#include "ClipDeviceFfmpeg.h"
#include "Clock.h"
#include "CommandLine.h"
#include "DialogContext.h"
#include "DialogMessages.h"
#include "LangTable.h"
#include "LibraryContext.h"
#include "PlaybackState.h"
#include "RegistryStore.h"
#include "SaveNotice.h"
#include "SdlSoundDevice.h"
#include "Settings.h"
#include "SettingsContext.h"
#include "SettingsPersistence.h"
#include "SettingsStatLog.h"
#include "SoundContext.h"
#include "StatLog.h"
#include "StretchRecord.h"
#include "tandem.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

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

// Which of the windows around a break are loaded, and what the end of a
// break hands to the message picture.
struct BreakWindowsState
{
    bool ControlShowing = false;      // frmControl is loaded
    bool SmallControlShowing = false; // frmControlSmall is loaded
    bool DoneShowing = false;         // frmDone is loaded
    bool NextBreakShowing = false;    // frmNextBreak is loaded
    QString MessageImageFile;         // bare name of the message picture to show next
    int16_t MessageImageSeconds = 0;  // how long it stays on screen
    // The loaded windows, for bringing them forward.
    QPointer<QWidget> Control;
    QPointer<QWidget> ControlSmall;
    QPointer<QWidget> NextBreak;
};

// Everything kelvara keeps while it runs, owned by the application object
// and handed to the windows. Each test builds its own.
struct KelvaraState
{
    // The sound output and the clip player are the desktop's unless a test
    // hands in its own.
    KelvaraState(const Clock& c, QString folder, const QString& registryFile = DefaultRegistryFile(),
                 std::unique_ptr<SoundDevice> sounds = std::make_unique<SdlSoundDevice>(),
                 std::unique_ptr<ClipDevice> clips = std::make_unique<ClipDeviceFfmpeg>())
        : clock(c), programFolder(std::move(folder)), registry(registryFile), soundDevice(std::move(sounds)),
          clipDevice(std::move(clips))
    {
        registry.setSaveFailureListener(
            [this](const QString& reason) { saveNotice.settingsNotSaved(registry.storeFile(), reason); });
        statLog.setAppendFailureListener(
            [this](const QString& path, const QString& reason) { saveNotice.recordNotSaved(path, reason); });
    }
    KelvaraState(const KelvaraState&) = delete;
    KelvaraState& operator=(const KelvaraState&) = delete;

    const Clock& clock;
    QString programFolder; // the folder of the kelvara program file
    CommandLineFlags flags;
    ScheduleState schedule;
    BreakTimerState timer;
    BreakWindowsState windows;
    LangTable lang;
    QString language = QStringLiteral("en"); // whose texts lang holds (a name of the lang/ folder)
    Settings settings;
    RegistryStore registry;
    SettingsContext settingsContext{settings, registry, programFolder};
    StretchTable Stretches;
    PlaybackState playback;
    LibraryContext library{settings, Stretches, playback, [this] { SaveSettings(settingsContext); }};
    SettingsStatLog statEnvironment{settingsContext};
    StatLog statLog{clock, programFolder, statEnvironment};
    std::unique_ptr<SoundDevice> soundDevice;
    std::unique_ptr<ClipDevice> clipDevice;
    SoundContext sound{
        settings, *soundDevice, clock, programFolder, [this] { SaveSettings(settingsContext); }, {}, {}};
    DialogMessages dialogMessages;
    // A record or the settings that could not be saved, told once in the tray.
    SaveNotice saveNotice{[this](const char* key) { return LangText(QByteArrayView(key)); }};
    // The main window fills in the calls that reach back to it.
    DialogContext dialogs{settingsContext,
                          lang,
                          Stretches,
                          sound,
                          dialogMessages,
                          [this] { return windows.MessageImageSeconds; },
                          {},
                          {}};

    QString LangText(QByteArrayView key) const { return lang.LangText(key); }
};
