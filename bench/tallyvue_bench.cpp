// How tallyvue copes with large statistics files. For each record count it
// writes a statistics file (copies from 20 computers one after another, a
// few damaged records with day 0), then measures, against reading the same
// file with `cat > /dev/null` in the same run:
//   - the window (offscreen, its own process): time to the first rows on
//     screen, time to the final counts, the longest the window could not
//     react during the fill, and its peak memory;
//   - the command-line export (`tallyvue --export`): time and peak memory,
//     to a new file and over the file it made.
// The files are deleted afterwards. A closing table gives the figures of
// every size side by side: throughput as a share of cat's, the window's
// resident and unshared memory once the list is complete, the growth of
// that memory per record between the sizes, and the longest stall of the
// window's thread while rows arrive.
//
// usage: tallyvue_bench [RECORDS...] [--folder DIR]   (default 1000000 10000000)

#include "Clock.h"
#include "StatRecord.h"
#include "UniformRowView.h"
#include "frmMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Measured
{
    int exitCode = -1;
    double seconds = 0;
    double cpuSeconds = 0; // user and system time of the process
    long maxRssKb = 0;
};

// The peak resident memory of a running process (VmHWM), in kB; 0 once it
// has ended.
long ownPeakKb(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Runs a program to its end with stdout sent to a file, and measures the
// time and the peak memory of exactly that process.
Measured runMeasured(const std::vector<std::string>& arguments, const std::string& stdoutPath,
                     const std::vector<std::string>& extraEnvironment = {})
{
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        if (entry.rfind("QT_QPA_PLATFORM=", 0) == 0 || entry.rfind("DISPLAY=", 0) == 0)
            continue;
        envStrings.push_back(entry);
    }
    for (const std::string& e : extraEnvironment)
        envStrings.push_back(e);
    std::vector<char*> envp;
    for (std::string& e : envStrings)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    Measured m;
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return m;
    }
    // The peak the system keeps for a child (ru_maxrss) also counts the
    // memory of this process, which the child shares until it starts the
    // program; the program's own peak is read while it runs instead.
    int status = 0;
    rusage usage{};
    long peakKb = 0;
    while (wait4(pid, &status, WNOHANG, &usage) != pid) {
        peakKb = std::max(peakKb, ownPeakKb(pid));
        usleep(2000);
    }
    m.seconds = timer.nsecsElapsed() / 1e9;
    m.maxRssKb = peakKb;
    m.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                   usage.ru_stime.tv_usec / 1e6;
    m.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    posix_spawn_file_actions_destroy(&actions);
    return m;
}

// The resident and the unshared (private) memory of this process, in kB.
std::pair<long, long> ownMemoryKb()
{
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    long rss = 0;
    long uss = 0;
    if (!rollup.open(QIODevice::ReadOnly))
        return {rss, uss};
    for (const QByteArray& line : rollup.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        if (parts[0] == "Rss:")
            rss = parts[1].toLong();
        else if (parts[0] == "Private_Clean:" || parts[0] == "Private_Dirty:")
            uss += parts[1].toLong();
    }
    return {rss, uss};
}

// The fastest of several runs: a moment the machine was busy elsewhere
// counts against neither cat nor tallyvue.
template <typename Run> Measured fastestOf(int runs, Run run)
{
    Measured fastest = run();
    for (int i = 1; i < runs; ++i) {
        const Measured next = run();
        if (next.seconds < fastest.seconds)
            fastest = next;
    }
    return fastest;
}

bool writeStatFile(const QString& path, qint64 count)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    constexpr int kComputers = 20;
    const qint64 perComputer = std::max<qint64>(1, count / kComputers);
    QByteArray block;
    StatRecord record;
    record.UserName = PadName("someone");
    static const int actions[] = {1, 1, 1, 3, 4, 6, 7, 0, 1, 3};
    for (qint64 n = 0; n < count; ++n) {
        const qint64 computer = n / perComputer;
        const qint64 i = n % perComputer;
        // Each computer's records run in date order over about five years.
        record.Day = static_cast<int16_t>(15000 + i * 1800 / perComputer);
        record.Seconds = static_cast<int32_t>(8 * 3600 + (i * 37) % (10 * 3600));
        record.Action = static_cast<int16_t>(actions[n % 10]);
        record.ComputerName = PadName("WORKSTATION-" + QByteArray::number(computer));
        if (n % 100000 == 99999)
            record.Day = 0; // damaged: never listed
        block += EncodeStatRecord(record);
        if (block.size() >= (8 << 20) || n + 1 == count) {
            if (out.write(block) != block.size())
                return false;
            block.clear();
        }
    }
    // A statistics file of years lies on the disk, not in memory waiting to
    // be written: writing it back during the runs would slow whatever
    // writes (the export) and leave reading alone.
    return out.flush() && ::fsync(out.handle()) == 0;
}

// Notes how long the window's thread spends on each event it handles, in
// time passed and in its own processor time (which leaves out the time the
// system gave to other programs).
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (m_depth++ > 0) {
            const bool handled = QApplication::notify(receiver, event);
            --m_depth;
            return handled;
        }
        QElapsedTimer wall;
        wall.start();
        const double cpuStart = threadCpuMs();
        const bool handled = QApplication::notify(receiver, event);
        longestEventMs = std::max(longestEventMs, wall.nsecsElapsed() / 1e6);
        longestEventCpuMs = std::max(longestEventCpuMs, threadCpuMs() - cpuStart);
        --m_depth;
        return handled;
    }

    static double threadCpuMs()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    }

    double longestEventMs = 0;
    double longestEventCpuMs = 0;

private:
    int m_depth = 0;
};

// The window in this process: prints its figures as key=value lines.
int windowRun(const QString& folder)
{
    int argc = 1;
    char name[] = "tallyvue_bench";
    char* argv[] = {name, nullptr};
    TimedApplication app(argc, argv);
    SystemClock clock;

    QElapsedTimer timer;
    timer.start();
    // A timer that should tick every 2 ms: the longest gap between ticks is
    // the longest the window could not answer.
    qint64 last = 0;
    qint64 longestGap = 0;
    QTimer probe;
    probe.setInterval(2);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = timer.nsecsElapsed();
        longestGap = std::max(longestGap, now - last);
        last = now;
    });

    frmMain window(clock, folder);
    double countsMs = -1;
    QObject::connect(&window.model(), &StatReportModel::countsChanged, [&] {
        if (countsMs < 0 && window.model().countsFinal())
            countsMs = timer.nsecsElapsed() / 1e6;
    });
    window.show();
    // Only the stalls while rows arrive count, not the window's first layout.
    app.processEvents();
    app.longestEventMs = 0;
    app.longestEventCpuMs = 0;
    probe.start();
    last = timer.nsecsElapsed();
    while (window.model().rowCount() == 0 && window.isFilling())
        app.processEvents(QEventLoop::WaitForMoreEvents);
    window.lstReport->viewport()->repaint();
    const double firstRows = timer.nsecsElapsed() / 1e6;
    while (window.isFilling())
        app.processEvents(QEventLoop::WaitForMoreEvents);
    window.repaint();
    const double listed = timer.nsecsElapsed() / 1e6;
    probe.stop();
    const double stallMs = app.longestEventMs;
    const double stallCpuMs = app.longestEventCpuMs;
    if (countsMs < 0)
        countsMs = listed;
    // The list scrolled through once, as a user would, before the memory is
    // read: rows the view has seen cost what they cost.
    for (int step = 1; step <= 8; ++step) {
        window.lstReport->scrollTo(window.model().index(window.model().rowCount() * step / 8 - 1, 0));
        window.lstReport->viewport()->repaint();
    }
    const auto [rssKb, ussKb] = ownMemoryKb();

    // The chart comes from the tally of the same pass.
    QElapsedTimer chartTimer;
    chartTimer.start();
    window.optChart->click();
    window.repaint();
    const double chartMs = chartTimer.nsecsElapsed() / 1e6;

    std::printf(
        "first_rows_ms=%.1f\ncounts_ms=%.1f\nlisted_ms=%.1f\nlongest_gap_ms=%.1f\nlongest_event_ms=%.1f\n"
        "longest_event_cpu_ms=%.1f\nrows=%d\nindex_bytes=%zu\nchart_ms=%.1f\nbars=%zu\ntally_bytes=%zu\n"
        "rss_kb=%ld\nuss_kb=%ld\n",
        firstRows, countsMs, listed, longestGap / 1e6, stallMs, stallCpuMs, window.model().rowCount(),
        window.model().indexBytes(), chartMs, window.chtOutcomes->buckets().size(),
        window.model().tally().bytesUsed(), rssKb, ussKb);
    return 0;
}

std::map<std::string, double> readFigures(const QString& path)
{
    std::map<std::string, double> figures;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return figures;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            figures[line.left(eq).toStdString()] = line.mid(eq + 1).toDouble();
    }
    return figures;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 3 && std::string(argv[1]) == "--window")
        return windowRun(QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    std::vector<qint64> counts;
    QString root = QDir::tempPath();
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--folder" && i + 1 < argc)
            root = QString::fromLocal8Bit(argv[++i]);
        else
            counts.push_back(std::atoll(argv[i]));
    }
    if (counts.empty())
        counts = {1000000, 10000000};

    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    // The program folder the build lays out.
    const QDir programFolder(QStringLiteral(KELVARA_BIN_DIR));
    const std::string tallyvue = programFolder.filePath("tallyvue").toStdString();
    const QString language = programFolder.filePath("TALLY.LNG");

    QTemporaryDir dir(root + "/tallyvue-bench-XXXXXX");
    const QString figuresPath = dir.filePath("figures.txt");

    // The window's fixed cost: the same window on an empty file.
    QDir().mkpath(dir.filePath("empty"));
    QFile::copy(language, dir.filePath("empty/TALLY.LNG"));
    const Measured emptyWindow = runMeasured({self, "--window", dir.filePath("empty").toStdString()},
                                             figuresPath.toStdString(), {"QT_QPA_PLATFORM=offscreen"});
    std::printf("empty file: window peak memory %ld MB\n\n", emptyWindow.maxRssKb / 1024);

    struct Row
    {
        qint64 records;
        double catMs, countsMs, exportMs, exportCpuMs, exportRssKb, rssKb, ussKb, stallMs, gapMs;
    };
    std::vector<Row> table;
    for (const qint64 count : counts) {
        const QString folder = dir.filePath(QString::number(count));
        QDir().mkpath(folder);
        QFile::copy(language, folder + "/TALLY.LNG");
        const QString stats = folder + "/KELVARA.STT";
        std::printf("%lld records (%.2f GB): writing...\n", static_cast<long long>(count), count * 264 / 1e9);
        std::fflush(stdout);
        if (!writeStatFile(stats, count)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(stats));
            return 1;
        }

        // The file was just written, so every run below reads it warm from
        // the page cache; cat and the export run three times and the fastest
        // run of each counts.
        const Measured cat = fastestOf(3, [&] {
            return runMeasured({"/bin/cat", stats.toStdString()}, "/dev/null");
        });

        const Measured window = runMeasured({self, "--window", folder.toStdString()},
                                            figuresPath.toStdString(), {"QT_QPA_PLATFORM=offscreen"});
        const auto figures = readFigures(figuresPath);

        const QString csv = folder + "/out.csv";
        // Each export makes a new file, as the first export to a name does.
        const Measured exported = fastestOf(3, [&] {
            QFile::remove(csv);
            return runMeasured({tallyvue, "--export", csv.toStdString(), "--stats", stats.toStdString()},
                               "/dev/null");
        });
        const qint64 csvBytes = QFileInfo(csv).size();
        // Replacing an export waits until the new file is on the disk.
        const Measured replacing = runMeasured(
            {tallyvue, "--export", csv.toStdString(), "--stats", stats.toStdString()}, "/dev/null");
        const QString png = folder + "/chart.png";
        const Measured charted = runMeasured(
            {tallyvue, "--chart", png.toStdString(), "--stats", stats.toStdString()}, "/dev/null");

        const double catMs = cat.seconds * 1000;
        const auto at = [&](const char* key) {
            const auto it = figures.find(key);
            return it == figures.end() ? -1.0 : it->second;
        };
        std::printf("  cat > /dev/null:        %8.1f ms  (%.0f ms of processor time)\n", catMs,
                    cat.cpuSeconds * 1000);
        std::printf("  window, first rows:     %8.1f ms  = %5.2f x cat\n", at("first_rows_ms"),
                    at("first_rows_ms") / catMs);
        std::printf("  window, final counts:   %8.1f ms  = %5.2f x cat\n", at("counts_ms"),
                    at("counts_ms") / catMs);
        std::printf("  window, whole list:     %8.1f ms  = %5.2f x cat  (%.0f rows listed)\n",
                    at("listed_ms"), at("listed_ms") / catMs, at("rows"));
        std::printf("  window, longest event:  %8.1f ms  (%.1f ms of the window thread's own processor time; "
                    "longest gap between 2 ms timer ticks %.1f ms)\n",
                    at("longest_event_ms"), at("longest_event_cpu_ms"), at("longest_gap_ms"));
        std::printf(
            "  window, chart drawn:    %8.1f ms  after the list (%.0f bars from a tally of %.1f MB)\n",
            at("chart_ms"), at("bars"), at("tally_bytes") / 1048576.0);
        std::printf(
            "  window, peak memory:    %8.1f MB  (%.1f MB above the empty file: %.1f bytes per record; "
            "row index %.1f MB)\n",
            window.maxRssKb / 1024.0, (window.maxRssKb - emptyWindow.maxRssKb) / 1024.0,
            (window.maxRssKb - emptyWindow.maxRssKb) * 1024.0 / count, at("index_bytes") / 1048576.0);
        std::printf(
            "  export (command line):  %8.1f ms  = %5.2f x cat  (exit %d, %.0f MB written, %.0f ms of "
            "processor time)\n",
            exported.seconds * 1000, exported.seconds * 1000 / catMs, exported.exitCode, csvBytes / 1e6,
            exported.cpuSeconds * 1000);
        std::printf("  export over that file:  %8.1f ms  = %5.2f x cat  (made durable before it replaces the "
                    "old one)\n",
                    replacing.seconds * 1000, replacing.seconds * 1000 / catMs);
        std::printf("  export, peak memory:    %8.1f MB\n", exported.maxRssKb / 1024.0);
        std::printf(
            "  chart (command line):   %8.1f ms  = %5.2f x cat  (exit %d, one pass, PNG of %.0f KB)\n",
            charted.seconds * 1000, charted.seconds * 1000 / catMs, charted.exitCode,
            QFileInfo(png).size() / 1024.0);
        std::printf("  chart, peak memory:     %8.1f MB\n\n", charted.maxRssKb / 1024.0);
        std::fflush(stdout);
        table.push_back({count, catMs, at("counts_ms"), exported.seconds * 1000, exported.cpuSeconds * 1000,
                         double(exported.maxRssKb), at("rss_kb"), at("uss_kb"), at("longest_event_ms"),
                         at("longest_gap_ms")});
        QDir(folder).removeRecursively();
        if (window.exitCode != 0 || exported.exitCode != 0 || charted.exitCode != 0)
            return 1;
    }

    // Throughput as a share of cat's on the same file: 50 % means half as
    // fast as reading the file and throwing it away.
    std::printf(
        "| records | cat MB/s | counts, %% of cat | export, %% of cat (processor time) | export peak RSS | "
        "window RSS / USS (list complete) | longest main-thread stall while rows arrive |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const Row& r : table) {
        const double mb = r.records * 264 / 1e6;
        std::printf(
            "| %lld | %.0f | %.0f %% | %.0f %% | %.1f MB | %.1f / %.1f MB | %.1f ms (timer gap %.1f ms) |\n",
            static_cast<long long>(r.records), mb / (r.catMs / 1000), 100 * r.catMs / r.countsMs,
            100 * r.catMs / r.exportMs, r.exportRssKb / 1024, r.rssKb / 1024, r.ussKb / 1024, r.stallMs,
            r.gapMs);
    }
    for (size_t i = 1; i < table.size(); ++i) {
        const double records = static_cast<double>(table[i].records - table[i - 1].records);
        std::printf("window memory growth from %lld to %lld records: %.2f bytes per record RSS, %.2f USS; "
                    "export peak: %.2f bytes per record\n",
                    static_cast<long long>(table[i - 1].records), static_cast<long long>(table[i].records),
                    (table[i].rssKb - table[i - 1].rssKb) * 1024 / records,
                    (table[i].ussKb - table[i - 1].ussKb) * 1024 / records,
                    (table[i].exportRssKb - table[i - 1].exportRssKb) * 1024 / records);
    }
    return 0;
}
