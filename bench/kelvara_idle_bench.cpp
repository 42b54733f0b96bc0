// What kelvara costs while it sleeps in the tray: started with -STARTUP on
// a private X server (Xvfb, with openbox and trayer when they are there) and
// a fresh home, left to settle, then watched for a fixed window. Prints the
// wake-ups per second of each thread (voluntary and involuntary context
// switches), the CPU seconds per minute and the unique and proportional
// memory.
//
// kelvara_idle_bench [kelvara binary] [seconds watched] [X display]

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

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
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // The fields after the command name, which may hold spaces.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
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
        if (parts[0] == "Private_Clean:" || parts[0] == "Private_Dirty:")
            uss += parts[1].toLongLong();
        else if (parts[0] == "Pss:")
            pss = parts[1].toLongLong();
    }
    return {uss, pss};
}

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
        return 0;
    }
    if (!QFile::exists(kelvara)) {
        std::printf("No kelvara at %s\n", qPrintable(kelvara));
        return 1;
    }

    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));

    std::unique_ptr<QProcess> server = start(
        xvfb, {display, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x800x24")}, env);
    if (!server) {
        std::printf("Xvfb did not start on %s\n", qPrintable(display));
        return 1;
    }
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

    std::unique_ptr<QProcess> program = start(kelvara, {QStringLiteral("-STARTUP")}, env);
    if (!program) {
        std::printf("kelvara did not start\n");
        for (auto& process : desktop)
            stop(process);
        stop(server);
        return 1;
    }
    const qint64 pid = program->processId();
    QThread::msleep(5000); // startup settles

    const QMap<QString, ThreadSwitches> before = threadSwitches(pid);
    const double cpuBefore = cpuSeconds(pid);
    QElapsedTimer watched;
    watched.start();
    QThread::sleep(seconds);
    const double elapsed = watched.elapsed() / 1000.0;
    const QMap<QString, ThreadSwitches> after = threadSwitches(pid);
    const double cpuAfter = cpuSeconds(pid);
    const auto [uss, pss] = memoryKiB(pid);
    const bool alive = program->state() == QProcess::Running;

    std::printf("kelvara asleep in the tray (%s), watched %.1f s%s\n", qPrintable(kelvara), elapsed,
                alive ? "" : "  (the program ended meanwhile)");
    std::printf("%-8s %-20s %12s\n", "thread", "name", "wake-ups/s");
    double total = 0;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const long long first = before.contains(it.key()) ? before[it.key()].switches : 0;
        const double rate = static_cast<double>(it->switches - first) / elapsed;
        total += rate;
        std::printf("%-8s %-20s %12.2f\n", qPrintable(it.key()), qPrintable(it->name), rate);
    }
    std::printf("%-29s %12.2f\n", "all threads", total);
    std::printf("CPU seconds per minute       %12.4f\n", (cpuAfter - cpuBefore) * 60.0 / elapsed);
    std::printf("USS / PSS                    %6.1f / %.1f MiB\n", uss / 1024.0, pss / 1024.0);

    stop(program);
    for (auto& process : desktop)
        stop(process);
    stop(server);
    return 0;
}
