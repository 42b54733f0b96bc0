// Opens the stretch selection over a program folder's stretch library (the
// built one unless a folder is given), with the settings of the current
// configuration folder (set XDG_CONFIG_HOME to keep them private), and
// prints what OK stored. For looking at the window by hand.

#include "DialogContext.h"
#include "LoadLanguageFile.h"
#include "Profile.h"
#include "SdlSoundDevice.h"
#include "SettingsPersistence.h"
#include "StretchLibrary.h"
#include "frmSelect.h"

#include <QApplication>

#include <cstdio>
#include <vector>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString programFolder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(KELVARA_BIN_DIR);

    LangTable lang;
    LoadLanguageFile(lang, programFolder, QStringLiteral("KELVARA.LNG"));
    Settings settings;
    settings.IniPath = DefaultIniPath();
    StretchTable Stretches;
    const int16_t count =
        LoadStretchLibrary(programFolder, Stretches, settings,
                           [&settings](const QString& section, const QString& key, int defaultValue) {
                               return ProfileInt(section, key, defaultValue, settings.IniPath);
                           });
    std::vector<int16_t> numbers;
    for (int i = 1; i <= count; ++i)
        numbers.push_back(Stretches[static_cast<std::size_t>(i)].Number);
    RegistryStore registry(DefaultRegistryFile());
    SettingsContext settingsContext{settings, registry, programFolder};
    LoadSettings(settingsContext, numbers);

    SystemClock clock;
    SdlSoundDevice device;
    SoundContext sound{settings, device, clock, programFolder, [] {}, {}, {}};
    DialogMessages messages;
    DialogContext context{settingsContext,           lang, Stretches, sound, messages,
                          [] { return int16_t{0}; }, {},   {}};

    const bool stored = ShowStretchSelection(context, nullptr);
    std::printf("%s\nUsePauses %d\nSequence", stored ? "OK" : "not stored", settings.UsePauses ? 1 : 0);
    for (int n = 1; n <= settings.SequenceCount; ++n)
        std::printf(" %d", settings.Sequence[static_cast<std::size_t>(n)]);
    std::printf("\nPauses");
    for (int i = 1; i <= count; ++i) {
        const StretchRecord& s = Stretches[static_cast<std::size_t>(i)];
        if (s.PauseFrame1 > 0 || s.PauseFrame2 > 0)
            std::printf(" %d:%d", s.Number, s.PauseSeconds);
    }
    std::printf("\n");
    return 0;
}
