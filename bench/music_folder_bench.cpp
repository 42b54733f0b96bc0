// Lists a large folder of songs in the music selection and prints how long
// it takes: the listing rules alone, opening the dialog on the folder, and
// showing the folder again (as Browse does). A quarter each of the files
// are mp3, wav, wma and ogg.
//
// usage: music_folder_bench [FILES] [FOLDER]   (default 10000, the temp folder)

#include "DialogContext.h"
#include "MusicSelection.h"
#include "frmSounds.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// Plays nothing: the benchmark only lists.
class SilentDevice final : public SoundDevice
{
public:
    // Playing and media commands report success without doing anything, while the volume calls
    // below report failure, in line with a count of zero output devices.
    bool PlaySoundA(const QString&, uint32_t) override { return true; }
    int mciSendStringA(const QString&, QString*) override { return MediaOk; }
    int waveOutGetNumDevs() override { return 0; }
    bool waveOutGetVolume(uint32_t&) override { return false; }
    bool waveOutSetVolume(uint32_t) override { return false; }
};

// Reads nanoseconds to keep fractions: 1,500,000 ns gives 1.5 ms.
double msSince(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    // Must come before the QApplication, which picks its platform plugin while it is constructed.
    // A value already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int files = argc > 1 ? std::atoi(argv[1]) : 10000;
    // The benchmark works in a new, uniquely named folder below the given one, and only that new
    // folder is removed at the end.
    QTemporaryDir root(argc > 2 ? QString::fromLocal8Bit(argv[2]) + "/music-bench-XXXXXX"
                                : QDir::tempPath() + "/music-bench-XXXXXX");
    const QString music = root.filePath("Music");
    QDir().mkpath(music);
    const char* kinds[] = {".mp3", ".wav", ".wma", ".ogg"};
    for (int n = 0; n < files; ++n) {
        // Opening for writing is enough to create the file, so all songs are empty. The number is
        // padded to five digits and the kind cycles by remainder: 7 gives "Track 00007.ogg".
        QFile file(music + QStringLiteral("/Track %1%2").arg(n, 5, 10, QLatin1Char('0')).arg(kinds[n % 4]));
        if (!file.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write in %s\n", qPrintable(music));
            return 1;
        }
    }

    QElapsedTimer timer;
    timer.start();
    qsizetype listed = 0;
    // One listing of the folder per extension, so this time covers several passes over the same
    // directory.
    for (const QString& extension : SoundExtensions())
        listed += FilesOfType(music, extension).size();
    const double rulesMs = msSince(timer);

    Settings settings;
    settings.SoundDirectory = music;
    // The store's path lies in the temporary folder, apart from the user's own settings.
    RegistryStore registry(root.filePath("Kelvara.reg"));
    SettingsContext settingsContext{settings, registry, root.path()};
    LangTable lang;
    StretchTable Stretches;
    SystemClock clock;
    SilentDevice device;
    SoundContext sound{settings, device, clock, root.path(), [] {}, {}, {}};
    DialogMessages messages;
    DialogContext context{settingsContext,           lang, Stretches, sound, messages,
                          [] { return int16_t{0}; }, {},   {}};

    // Both dialog figures count from here, so the shown time includes the building: 40 ms built
    // and 55 ms shown means 15 ms for showing.
    timer.restart();
    frmSounds dialog(context);
    const double openMs = msSince(timer);
    dialog.show();
    // Handles the events that showing has queued, such as the first paint, which would otherwise
    // fall outside the timing.
    QCoreApplication::processEvents();
    const double shownMs = msSince(timer);

    timer.restart();
    // The dialog already lists this folder, so this times a refill of an existing window without
    // its construction.
    dialog.SetSoundPath(music);
    QCoreApplication::processEvents();
    const double againMs = msSince(timer);

    std::printf("folder of %d files, %lld listed (mp3, wav, wma)\n", files, static_cast<long long>(listed));
    std::printf("listing rules alone      %8.1f ms\n", rulesMs);
    std::printf("dialog built and filled  %8.1f ms\n", openMs);
    std::printf("  ... and first shown    %8.1f ms\n", shownMs);
    std::printf("same folder shown again  %8.1f ms\n", againMs);
    std::printf("left list rows           %8d\n", dialog.lstLeft->count());
    return 0;
}
