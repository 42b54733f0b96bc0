// Clip playback: time to open a clip and to show its first frame, then the
// CPU time and peak memory of playing it in a loop, offscreen, in real time.
//
//   clip_playback_bench [clip.avi] [seconds]
//
// Without a clip it plays the first bundled stretch of build/bin (its clip
// starts at byte 1092 of KELVRA01.dat) or, when that is not built yet, a
// Motion-JPEG clip of 320x240 at 15 frames per second made with ffmpeg.

#include "ClipDeviceFfmpeg.h"
#include "ClipWidget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Counts the paints of the clip's window and notes when the first came.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    qint64 firstPaintNs = -1;
    QElapsedTimer* clock = nullptr;

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            if (paints++ == 0 && clock)
                firstPaintNs = clock->nsecsElapsed();
        }
        return false;
    }
};

QString bundledClip(const QTemporaryDir& temp)
{
    const QString data =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/KELVRA01.dat"));
    QFile file(data);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 1092)
        return {};
    file.seek(1092);
    const QString clip = temp.filePath(QStringLiteral("KELVRA01.avi"));
    QFile out(clip);
    if (!out.open(QIODevice::WriteOnly) || out.write(file.readAll()) <= 0)
        return {};
    std::printf("clip: the bundled stretch %s\n", qPrintable(QFileInfo(data).canonicalFilePath()));
    return clip;
}

QString generatedClip(const QTemporaryDir& temp)
{
    const QString clip = temp.filePath(QStringLiteral("generated.avi"));
    const int result = QProcess::execute(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
         QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("testsrc=size=320x240:rate=15"), QStringLiteral("-t"), QStringLiteral("10"),
         QStringLiteral("-c:v"), QStringLiteral("mjpeg"), QStringLiteral("-q:v"), QStringLiteral("3"),
         QStringLiteral("-pix_fmt"), QStringLiteral("yuvj420p"), clip});
    if (result != 0)
        return {};
    std::printf("clip: generated Motion-JPEG 320x240, 15 fps, 10 s (150 frames)\n");
    return clip;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int seconds = args.size() > 2 ? args[2].toInt() : 30;

    QTemporaryDir temp;
    QString clip = args.size() > 1 && !args[1].isEmpty() ? args[1] : bundledClip(temp);
    if (clip.isEmpty())
        clip = generatedClip(temp);
    if (clip.isEmpty()) {
        std::fprintf(stderr, "no clip to play (give one, build the content, or install ffmpeg)\n");
        return 1;
    }

    QWidget window;
    window.resize(400, 300);
    auto* picAni = new QWidget(&window);
    picAni->setGeometry(0, 0, 320, 240);
    window.show();
    app.processEvents();

    const long baselineKilobytes = peakKilobytes();
    ClipDeviceFfmpeg clips;

    // Opening: the median of 21 opens and closes.
    std::vector<double> opens;
    for (int i = 0; i < 21; ++i) {
        QElapsedTimer t;
        t.start();
        const int16_t id = clips.open(clip, &window);
        opens.push_back(t.nsecsElapsed() / 1e6);
        if (id == 0) {
            std::fprintf(stderr, "the clip cannot be opened: %s\n", qPrintable(clip));
            return 1;
        }
        clips.close(id);
    }
    std::sort(opens.begin(), opens.end());

    // Open to the first frame painted on screen.
    PaintCounter counter;
    QElapsedTimer sinceOpen;
    counter.clock = &sinceOpen;
    sinceOpen.start();
    const int16_t id = clips.open(clip, &window);
    const double openMs = sinceOpen.nsecsElapsed() / 1e6;
    ClipWidget* widget = clips.clipWidget(id);
    widget->installEventFilter(&counter);
    clips.window(id, picAni);
    clips.put(id, QRect());
    while (counter.paints == 0 && sinceOpen.elapsed() < 5000)
        app.processEvents(QEventLoop::AllEvents, 5);
    const double firstFrameMs = counter.firstPaintNs / 1e6;

    std::printf("clip size %dx%d, %.3g frames per second\n", widget->clipSize().width(),
                widget->clipSize().height(), widget->frameRate());
    std::printf("open (median of 21):          %8.2f ms  (fastest %.2f, slowest %.2f)\n",
                opens[opens.size() / 2], opens.front(), opens.back());
    std::printf("open, shown in picAni:        %8.2f ms\n", openMs);
    std::printf("open to first frame painted:  %8.2f ms\n", firstFrameMs);

    // Playing in a loop for the given time.
    const int paintsBefore = counter.paints;
    const double cpuBefore = cpuSeconds();
    QElapsedTimer playing;
    playing.start();
    clips.play(id, true);
    QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &app, &QApplication::quit);
    app.exec();
    const double wall = playing.nsecsElapsed() / 1e9;
    const double cpu = cpuSeconds() - cpuBefore;
    const int paints = counter.paints - paintsBefore;

    std::printf("played %.1f s: %d frames painted (%.2f per second), at frame %d now\n", wall, paints,
                paints / wall, widget->position());
    std::printf("CPU time while playing:       %8.3f s  (%.2f %% of one core)\n", cpu, 100.0 * cpu / wall);
    std::printf("CPU time per frame:           %8.3f ms\n", paints > 0 ? 1000.0 * cpu / paints : 0.0);
    std::printf("peak memory (max RSS):        %8ld KiB  (%ld KiB before the first clip was opened)\n",
                peakKilobytes(), baselineKilobytes);
    clips.close(id);
    return 0;
}
