// What kelvara costs while it sleeps in the tray: started with -STARTUP on
// a private X server (Xvfb, with openbox and trayer when they are there) and
// a fresh home, left to settle, then watched for a fixed window; with the
// countdown window hidden and with it shown, each the median of several
// runs. Prints the wake-ups per second of each thread (voluntary and
// involuntary context switches), the CPU seconds per minute, the unique and
// proportional memory and the time from launch to idle (the last CPU time
// spent before a quiet second).
//
// kelvara_idle_bench [kelvara binary] [seconds watched] [X display] [runs]

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// main brings up the X server and its helpers, then calls measure for each run and hands each
// group of runs to printMedians, first with the countdown hidden, then shown. measure launches the
// program twice in one home: the first launch is there to create the settings store, setCountdown
// edits that store, and the second launch is the one measured. threadSwitches and cpuSeconds read
// running totals from /proc, so measure samples them at both ends of the window and works with the
// differences, while memoryKiB is read once. Results travel only in the returned RunFigures.
struct ThreadSwitches
{
    QString name;
    long long switches = 0;
};

// The context switches of every thread of pid, by thread id.
QMap<QString, ThreadSwitches> threadSwitches(qint64 pid)
{
    QMap<QString, ThreadSwitches> threads;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(tid) + QStringLiteral("/status"));
        // A thread can end between the listing and this open. The map entry is made only after the
        // open succeeds, so such a thread leaves no empty entry behind.
        if (!status.open(QIODevice::ReadOnly))
            continue;
        ThreadSwitches& thread = threads[tid];
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Name:"))
                thread.name = QString::fromUtf8(line.mid(5).trimmed());
            else if (line.startsWith("voluntary_ctxt_switches:") ||
                     line.startsWith("nonvoluntary_ctxt_switches:"))
                thread.switches += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
    }
    return threads;
}

// User and system CPU seconds of the whole process.
double cpuSeconds(qint64 pid)
{
    // Returns 0 when the process is gone or the line is too short, so a caller cannot tell that
    // from a process that has used no time.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // The fields after the command name, which may hold spaces.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    // The kernel counts in clock ticks: with 100 ticks per second, 30 user and 20 system ticks
    // give 0.5 s.
    return (fields[11].toDouble() + fields[12].toDouble()) / ticks;
}

// USS and PSS in KiB from smaps_rollup.
std::pair<long long, long long> memoryKiB(qint64 pid)
{
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return {0, 0};
    long long uss = 0;
    long long pss = 0;
    for (const QByteArray& line : rollup.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        // Unshared memory is split over a clean and a dirty line, so these add up, while the
        // proportional size has one line of its own.
        if (parts[0] == "Private_Clean:" || parts[0] == "Private_Dirty:")
            uss += parts[1].toLongLong();
        else if (parts[0] == "Pss:")
            pss = parts[1].toLongLong();
    }
    return {uss, pss};
}

// Returns null when the program has not started within 5 s. A started program only means that it
// was launched, not that it is ready, which is why the callers sleep afterwards. Its standard
// output is discarded to keep it out of the printed figures; its errors still reach the terminal.
std::unique_ptr<QProcess> start(const QString& program, const QStringList& args,
                                const QProcessEnvironment& env)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start(program, args);
    if (!process->waitForStarted(5000))
        return nullptr;
    return process;
}

// Asks politely first and kills only after 3 s without an end. Accepts null, which start may have
// returned, and leaves the pointer null, so a second call does nothing.
void stop(std::unique_ptr<QProcess>& process)
{
    if (!process)
        return;
    process->terminate();
    if (!process->waitForFinished(3000)) {
        process->kill();
        process->waitForFinished(3000);
    }
    process.reset();
}

// Takes its values by copy because it sorts them. An even count gives the mean of the middle two:
// 1, 2, 3, 4 gives 2.5. No values give 0.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Seconds from the start until the process last used CPU time before a
// second without any: when it has settled in the tray.
double launchToIdle(qint64 pid, const QElapsedTimer& sinceStart)
{
    double lastCpu = cpuSeconds(pid);
    double lastChange = sinceStart.elapsed() / 1000.0;
    // Polls every 5 ms and gives up after 15 s, so a program that never falls quiet still yields
    // its last change. If the CPU total last moves at 2.4 s, the loop ends at about 3.4 s and 2.4
    // is returned: the quiet second is not part of the figure.
    while (sinceStart.elapsed() < 15000) {
        QThread::msleep(5);
        const double cpu = cpuSeconds(pid);
        const double t = sinceStart.elapsed() / 1000.0;
        if (cpu != lastCpu) {
            lastCpu = cpu;
            lastChange = t;
        } else if (t - lastChange >= 1.0) {
            break;
        }
    }
    return lastChange;
}

// The countdown window on or off in a fresh home: kelvara writes its
// settings store at the first start, and the flag is changed in it.
bool setCountdown(const QString& configHome, bool shown)
{
    QFile store(configHome + QStringLiteral("/Veltrix/Kelvara.reg"));
    if (!store.open(QIODevice::ReadOnly))
        return false;
    QByteArray text = store.readAll();
    store.close();
    const QByteArray name = "\"ShowCountdown\"=";
    const qsizetype at = text.indexOf(name);
    const qsizetype end = text.indexOf('\r', at);
    // One check covers both searches: a missing name or a missing line end leaves the file as it
    // was.
    if (at < 0 || end < 0)
        return false;
    // Only the text up to the carriage return is replaced, so the line ending and all other values
    // stay as the program wrote them.
    text.replace(at, end - at, name + (shown ? "dword:00000001" : "dword:00000000"));
    if (!store.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return store.write(text) == text.size();
}

// The defaults are also the result of a failed start: measure then returns zeros with ok false,
// and printMedians still counts that run in its medians.
struct RunFigures
{
    QMap<QString, double> wakeupsByThread; // by thread name
    double total = 0;
    double cpuPerMinute = 0;
    double ussMiB = 0;
    double pssMiB = 0;
    double launchToIdle = 0;
    bool ok = false;
};

RunFigures measure(const QString& kelvara, const QProcessEnvironment& base, int seconds, bool countdownShown)
{
    RunFigures figures;
    // Declared before both processes, so it is destroyed after them and the folder is not removed
    // while its QProcess objects still exist.
    QTemporaryDir home;
    QProcessEnvironment env = base;
    const QString config = home.filePath(QStringLiteral("config"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));

    // The first start writes the settings store.
    std::unique_ptr<QProcess> first = start(kelvara, {QStringLiteral("-STARTUP")}, env);
    if (!first)
        return figures;
    QThread::msleep(3000);
    // stop waits for the first instance to end before the store is edited, so the two do not work
    // on the file at the same time.
    stop(first);
    if (!setCountdown(config, countdownShown))
        std::printf("  (no settings store to change: the countdown keeps its default)\n");

    QElapsedTimer sinceStart;
    // The clock starts before the launch, so the time to create the process is part of the launch
    // figure.
    sinceStart.start();
    std::unique_ptr<QProcess> program = start(kelvara, {QStringLiteral("-STARTUP")}, env);
    if (!program)
        return figures;
    const qint64 pid = program->processId();
    figures.launchToIdle = launchToIdle(pid, sinceStart);
    // Watching begins no sooner than 5 s after the launch. If settling was seen at 3.4 s, this
    // sleeps 1.6 s; if launchToIdle took longer than 5 s, the maximum keeps the value from going
    // negative before the unsigned cast.
    QThread::msleep(static_cast<unsigned long>(std::max<qint64>(0, 5000 - sinceStart.elapsed())));

    const QMap<QString, ThreadSwitches> before = threadSwitches(pid);
    const double cpuBefore = cpuSeconds(pid);
    QElapsedTimer watched;
    watched.start();
    QThread::sleep(static_cast<unsigned long>(seconds));
    // Rates are divided by the time that really passed, since a sleep may run longer than asked.
    const double elapsed = watched.elapsed() / 1000.0;
    const QMap<QString, ThreadSwitches> after = threadSwitches(pid);
    const double cpuAfter = cpuSeconds(pid);
    const auto [uss, pss] = memoryKiB(pid);
    figures.ok = program->state() == QProcess::Running;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        // A thread born during the window counts from zero. One that ended during it is missing
        // from the second sample and adds nothing.
        const long long firstCount = before.contains(it.key()) ? before[it.key()].switches : 0;
        const double rate = static_cast<double>(it->switches - firstCount) / elapsed;
        // Threads that share a name are added together. A thread that goes from 120 to 180
        // switches in 60 s adds 1.0 per second here and to the total.
        figures.wakeupsByThread[it->name] += rate;
        figures.total += rate;
    }
    // Scaled to a minute whatever the window: 0.2 s of CPU in a 30 s window is 0.4 s per minute.
    figures.cpuPerMinute = (cpuAfter - cpuBefore) * 60.0 / elapsed;
    figures.ussMiB = uss / 1024.0;
    figures.pssMiB = pss / 1024.0;
    stop(program);
    return figures;
}

void printMedians(const char* title, const std::vector<RunFigures>& runs, int seconds)
{
    std::printf("\n%s: median of %zu runs of %d s\n", title, runs.size(), seconds);
    QMap<QString, std::vector<double>> byThread;
    // The first pass only collects the names from all runs, and the second gives each name one
    // value per run, 0 where the thread was absent. In a single pass, a name first seen in a later
    // run would lack the zeros of the earlier ones. A thread seen in one run of three therefore
    // has a median of 0.
    for (const RunFigures& run : runs) {
        for (auto it = run.wakeupsByThread.cbegin(); it != run.wakeupsByThread.cend(); ++it)
            byThread[it.key()];
    }
    for (const RunFigures& run : runs) {
        for (auto it = byThread.begin(); it != byThread.end(); ++it)
            it->push_back(run.wakeupsByThread.value(it.key(), 0));
    }
    std::printf("  %-26s %12s\n", "thread", "wake-ups/s");
    for (auto it = byThread.cbegin(); it != byThread.cend(); ++it)
        std::printf("  %-26s %12.2f\n", qPrintable(it.key()), median(*it));
    const auto medianOf = [&runs](double RunFigures::*field) {
        std::vector<double> values;
        for (const RunFigures& run : runs)
            values.push_back(run.*field);
        return median(values);
    };
    // This is the median of the runs' totals, not the sum of the medians above, so the two may
    // differ.
    std::printf("  %-26s %12.2f\n", "all threads", medianOf(&RunFigures::total));
    std::printf("  %-26s %12.4f\n", "CPU seconds per minute", medianOf(&RunFigures::cpuPerMinute));
    std::printf("  %-26s %5.1f / %.1f MiB\n", "USS / PSS", medianOf(&RunFigures::ussMiB),
                medianOf(&RunFigures::pssMiB));
    std::printf("  %-26s %12.3f s\n", "launch to idle", medianOf(&RunFigures::launchToIdle));
    for (const RunFigures& run : runs) {
        if (!run.ok)
            std::printf("  (a run ended early or did not start)\n");
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString kelvara = args.size() > 1
                                ? args[1]
                                : QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/kelvara");
    const int seconds = args.size() > 2 ? args[2].toInt() : 60;
    const QString display = args.size() > 3 ? args[3] : QStringLiteral(":97");

    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        std::printf("Xvfb is not installed: kelvara's sleeping cost is not measured.\n");
        // A machine without Xvfb counts as skipped, not failed, hence the exit code 0.
        return 0;
    }
    if (!QFile::exists(kelvara)) {
        std::printf("No kelvara at %s\n", qPrintable(kelvara));
        return 1;
    }

    // Text that is not a number converts to 0, which the maximum raises to one run.
    const int runs = args.size() > 4 ? std::max(1, args[4].toInt()) : 3;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    // An inherited platform choice such as offscreen would keep the program away from the private
    // X server.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));

    std::unique_ptr<QProcess> server = start(
        xvfb, {display, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x800x24")}, env);
    if (!server) {
        std::printf("Xvfb did not start on %s\n", qPrintable(display));
        return 1;
    }
    // Gives the server time to accept connections before the first client is started.
    QThread::msleep(1000);
    std::vector<std::unique_ptr<QProcess>> desktop;
    for (const auto& [name, options] :
         {std::pair{QStringLiteral("openbox"), QStringList{}},
          std::pair{QStringLiteral("trayer"),
                    QStringList{QStringLiteral("--edge"), QStringLiteral("bottom")}}}) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            desktop.push_back(start(found, options, env));
    }
    QThread::msleep(1000);

    std::printf("kelvara asleep in the tray (%s)\n", qPrintable(kelvara));
    for (const bool shown : {false, true}) {
        std::vector<RunFigures> figures;
        for (int i = 0; i < runs; ++i)
            figures.push_back(measure(kelvara, env, seconds, shown));
        printMedians(shown ? "countdown window shown" : "countdown window hidden", figures, seconds);
        // With the defaults each run takes at least 68 s (3 s first start, 5 s settling, 60 s
        // watched), so the first block is pushed out before the second group begins.
        std::fflush(stdout);
    }

    // The clients go before the server, so they are not cut off from their display while still
    // running.
    for (auto& process : desktop)
        stop(process);
    stop(server);
    return 0;
}
