// Clip playback: time to open a clip and to show its first frame, then what
// a break's clip costs: the clip playing in a loop in a main window while a
// tick every 100 ms reads the platform timer and the clip's position, as the
// break run does. Measured for a fixed window in a process of its own,
// offscreen and, when Xvfb is installed, on a private X server (xcb); prints
// the CPU taken as a share of one core and per frame painted.
//
//   clip_playback_bench [clip.avi] [seconds] [X display]
//
// Without a clip it plays the first bundled stretch of build/bin (its clip
// starts at byte 1092 of KELVRA01.dat) or, when that is not built yet, a
// Motion-JPEG clip of 320x240 at 15 frames per second made with ffmpeg.

#include "ClipDeviceFfmpeg.h"
#include "ClipWidget.h"
#include "Clock.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

// The last line of a measuring run, read by the run that prints the table.
const char* const kRowMark = "row:";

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

// Opens and plays the clip in this process and prints the figures; the last
// line is the row of the table.
int measure(QApplication& app, const QString& clip, int seconds)
{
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

    // A break: the clip in a loop, and the break run's tick every 100 ms
    // reading the platform timer and the clip's position. The first pass
    // of the clip is noted apart from the passes after it.
    SystemClock clock;
    QTimer tmrNext;
    tmrNext.setInterval(100);
    double stretchStart = PlatformTimer(clock);
    int ticks = 0;
    int lastPosition = 0;
    double firstPassCpu = -1;
    double firstPassWall = 0;
    int firstPassPaints = 0;
    const int paintsBefore = counter.paints;
    const double cpuBefore = cpuSeconds();
    QElapsedTimer playing;
    QObject::connect(&tmrNext, &QTimer::timeout, [&] {
        const double now = PlatformTimer(clock);
        if (now - stretchStart < 0)
            stretchStart = now;
        const int position = clips.position(id).value_or(0);
        if (position < lastPosition && firstPassCpu < 0) {
            firstPassCpu = cpuSeconds() - cpuBefore;
            firstPassWall = playing.nsecsElapsed() / 1e9;
            firstPassPaints = counter.paints - paintsBefore;
        }
        lastPosition = position;
        ++ticks;
    });
    playing.start();
    clips.play(id, true);
    tmrNext.start();
    QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &app, &QApplication::quit);
    app.exec();
    const double wall = playing.nsecsElapsed() / 1e9;
    const double cpu = cpuSeconds() - cpuBefore;
    const int paints = counter.paints - paintsBefore;
    const double share = 100.0 * cpu / wall;
    const double perFrame = paints > 0 ? 1000.0 * cpu / paints : 0.0;
    double firstShare = 0, firstPerFrame = 0, laterShare = 0, laterPerFrame = 0;
    if (firstPassCpu >= 0 && paints > firstPassPaints) {
        firstShare = 100.0 * firstPassCpu / firstPassWall;
        firstPerFrame = 1000.0 * firstPassCpu / firstPassPaints;
        laterShare = 100.0 * (cpu - firstPassCpu) / (wall - firstPassWall);
        laterPerFrame = 1000.0 * (cpu - firstPassCpu) / (paints - firstPassPaints);
    }

    std::printf("played %.1f s: %d frames painted (%.2f per second), %d ticks, at frame %d now\n", wall,
                paints, paints / wall, ticks, widget->position());
    std::printf("CPU time while playing:       %8.3f s  (%.2f %% of one core)\n", cpu, share);
    std::printf("CPU time per frame:           %8.3f ms\n", perFrame);
    std::printf("first pass (%.1f s):           %8.2f %% of one core, %.3f ms per frame\n", firstPassWall,
                firstShare, firstPerFrame);
    std::printf("later passes:                 %8.2f %% of one core, %.3f ms per frame\n", laterShare,
                laterPerFrame);
    std::printf("peak memory (max RSS):        %8ld KiB  (%ld KiB before the first clip was opened)\n",
                peakKilobytes(), baselineKilobytes);
    clips.close(id);
    std::printf("%s %.3f %.3f %d %.2f %ld %.3f %.3f %.3f %.3f\n", kRowMark, share, perFrame, paints, wall,
                peakKilobytes(), firstShare, firstPerFrame, laterShare, laterPerFrame);
    return 0;
}

struct Row
{
    QString platform;
    QString figures; // the row line of the measuring run; empty when it failed
};

// Runs the measuring in a process of its own and passes its output on.
Row measureIn(const QString& platform, const QProcessEnvironment& env, const QStringList& args)
{
    std::printf("\n== %s ==\n", qPrintable(platform));
    std::fflush(stdout);
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--measure")} + args);
    run.waitForFinished(-1);
    Row row{platform, {}};
    for (const QByteArray& line : run.readAllStandardOutput().split('\n')) {
        if (line.startsWith(kRowMark))
            row.figures = QString::fromUtf8(line.mid(static_cast<int>(qstrlen(kRowMark)))).trimmed();
        else if (!line.isEmpty())
            std::printf("  %s\n", line.constData());
    }
    return row;
}

std::unique_ptr<QProcess> startServer(const QString& display)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return nullptr;
    auto server = std::make_unique<QProcess>();
    server->setStandardOutputFile(QProcess::nullDevice());
    server->setStandardErrorFile(QProcess::nullDevice());
    server->start(xvfb,
                  {display, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x800x24")});
    if (!server->waitForStarted(5000))
        return nullptr;
    QThread::msleep(1000);
    if (server->state() != QProcess::Running)
        return nullptr;
    return server;
}

void stopServer(std::unique_ptr<QProcess>& server)
{
    if (!server)
        return;
    server->terminate();
    if (!server->waitForFinished(3000)) {
        server->kill();
        server->waitForFinished(3000);
    }
    server.reset();
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const bool measuring = !args.isEmpty() && args.front() == QStringLiteral("--measure");
    if (measuring)
        args.removeFirst();
    const int seconds = args.size() > 1 ? args[1].toInt() : 30;
    const QString display = args.size() > 2 ? args[2] : QStringLiteral(":84");

    if (measuring) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        QTemporaryDir temp;
        QString clip = !args.isEmpty() && !args[0].isEmpty() ? args[0] : bundledClip(temp);
        if (clip.isEmpty())
            clip = generatedClip(temp);
        if (clip.isEmpty()) {
            std::fprintf(stderr, "no clip to play (give one, build the content, or install ffmpeg)\n");
            return 1;
        }
        return measure(app, clip, seconds);
    }

    QCoreApplication app(argc, argv);
    std::vector<Row> rows;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    rows.push_back(measureIn(QStringLiteral("offscreen"), env, args));

    std::unique_ptr<QProcess> server = startServer(display);
    if (server) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display);
        rows.push_back(measureIn(QStringLiteral("xcb, Xvfb ") + display, env, args));
        stopServer(server);
    } else {
        std::printf("\nXvfb is not installed or did not start on %s: no figures on X.\n",
                    qPrintable(display));
    }

    std::printf("\nA break's clip, %d s in a loop with the 100 ms tick (CPU %% of one core, CPU ms per frame "
                "painted):\n\n",
                seconds);
    std::printf(
        "| platform          | all: %%  | all: ms | first pass: %% | ms    | later passes: %% | ms    | "
        "frames | max RSS KiB |\n");
    std::printf("|-------------------|---------|---------|---------------|-------|-----------------|-------|-"
                "-------|-------------|\n");
    for (const Row& row : rows) {
        const QStringList f = row.figures.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.size() < 9) {
            std::printf("| %-17s | failed  |         |               |       |                 |       |    "
                        "    |             |\n",
                        qPrintable(row.platform));
            continue;
        }
        std::printf("| %-17s | %7.2f | %7.3f | %13.2f | %5.3f | %15.2f | %5.3f | %6d | %11ld |\n",
                    qPrintable(row.platform), f[0].toDouble(), f[1].toDouble(), f[5].toDouble(),
                    f[6].toDouble(), f[7].toDouble(), f[8].toDouble(), f[2].toInt(), f[4].toLong());
    }
    return 0;
}
