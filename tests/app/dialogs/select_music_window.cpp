// Opens the music selection over a program folder (the built one unless a
// folder is given) with the settings of the current configuration folder
// (set XDG_CONFIG_HOME to keep them private), plays previews through the
// sound output, and prints what OK stored. With --picker FOLDER it opens
// only the folder picker at that folder and prints what it handed back.
// For looking at the windows by hand.

#include "DialogContext.h"
#include "LoadLanguageFile.h"
#include "Profile.h"
#include "SdlSoundDevice.h"
#include "SettingsPersistence.h"
#include "SoundPlayback.h"
#include "frmDirPicker.h"
#include "frmSounds.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    QString pickerStart;
    if (arguments.size() >= 2 && arguments.front() == QLatin1String("--picker")) {
        pickerStart = arguments.at(1);
        arguments = arguments.mid(2);
    }
    const QString programFolder = arguments.isEmpty() ? QStringLiteral(KELVARA_BIN_DIR) : arguments.front();

    LangTable lang;
    LoadLanguageFile(lang, programFolder, QStringLiteral("KELVARA.LNG"));
    Settings settings;
    settings.IniPath = DefaultIniPath();
    RegistryStore registry(DefaultRegistryFile());
    SettingsContext settingsContext{settings, registry, programFolder};
    LoadSettings(settingsContext, {});

    SystemClock clock;
    SdlSoundDevice device;
    SoundContext sound{settings, device, clock, programFolder, [] {}, {}, {}};
    DialogMessages messages;
    StretchTable Stretches;
    DialogContext context{settingsContext,           lang, Stretches, sound, messages,
                          [] { return int16_t{0}; }, {},   {}};

    if (!pickerStart.isEmpty()) {
        SetPickedDirectory(sound, pickerStart);
        frmDirPicker picker(context);
        picker.exec();
        std::printf("picked \"%s\"\n", qPrintable(GetPickedDirectory(sound)));
        return 0;
    }

    const bool stored = ShowMusicSelection(context, nullptr);
    std::printf("%s\nSoundDirectory %s\n", stored ? "OK" : "not stored", qPrintable(settings.SoundDirectory));
    for (int n = 1;
         n <= kMusicListSize && !settings.SoundList[static_cast<std::size_t>(n)].SoundFile.isEmpty(); ++n) {
        const SoundEntry& entry = settings.SoundList[static_cast<std::size_t>(n)];
        std::printf("SoundFile%d %s%s\n", n, qPrintable(entry.SoundFile), entry.SoundLoop ? " (looped)" : "");
    }
    StopSound(sound);
    return 0;
}
