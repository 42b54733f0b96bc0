// Opens the message selection ("messages") or the bird songs ("birds") over
// a program folder's message pictures (the built one unless a folder is
// given), with the settings of the current configuration folder (set
// XDG_CONFIG_HOME to keep them private), and prints what OK stored. For
// looking at the windows by hand.

#include "DialogContext.h"
#include "LoadLanguageFile.h"
#include "SdlSoundDevice.h"
#include "SettingsPersistence.h"
#include "frmBirdSongs.h"
#include "frmSelectSplash.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const bool birds = argc > 1 && std::strcmp(argv[1], "birds") == 0;
    const QString programFolder =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(KELVARA_BIN_DIR);

    LangTable lang;
    LoadLanguageFile(lang, programFolder, QStringLiteral("KELVARA.LNG"));
    Settings settings;
    settings.IniPath = DefaultIniPath();
    StretchTable Stretches;
    RegistryStore registry(DefaultRegistryFile());
    SettingsContext settingsContext{settings, registry, programFolder};
    LoadSettings(settingsContext, {});

    SystemClock clock;
    SdlSoundDevice device;
    SoundContext sound{settings, device, clock, programFolder, [] {}, {}, {}};
    DialogMessages messages;
    DialogContext context{settingsContext,
                          lang,
                          Stretches,
                          sound,
                          messages,
                          [] { return int16_t{0}; },
                          [] { std::printf("the end-of-break window would close\n"); },
                          {}};

    if (birds) {
        ShowBirdSongs(context, nullptr);
        return 0;
    }
    const bool stored = ShowMessageSelection(context, nullptr);
    std::printf("%s\nShowMessagesFilter %d\nSplashSequence", stored ? "OK" : "not stored",
                settings.ShowMessagesFilter);
    for (int n = 1; n <= settings.SplashSequenceCount; ++n)
        std::printf(" %d", settings.SplashSequence[static_cast<std::size_t>(n)]);
    std::printf("\n");
    return 0;
}
