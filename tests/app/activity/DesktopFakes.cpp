/*
 * Runs helper programs as child processes and waits for a line of their output before a test goes
 * on: "ready" from the fakes, an address from the bus daemon, a display number from Xvfb. The
 * fakes share a base that queues output lines and matches them by prefix. The bus and X server
 * starts return true once the program is installed, even if it then prints nothing, so a test must
 * also look at the address or display.
 */
#include "DesktopFakes.h"

#include "ProgramRun.h"

#include <QStandardPaths>
#include <QUuid>

#include <csignal>

namespace {

bool installed(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

} // namespace

LineProcess::~LineProcess()
{
    stop();
}

bool LineProcess::waitForLine(const QString& prefix, QString* line, int timeoutMs)
{
    const auto take = [&] {
        // canReadLine() is true only for a complete line, so a half-received one stays in the
        // process buffer until its end arrives.
        while (m_process.canReadLine())
            m_lines << QString::fromLocal8Bit(m_process.readLine()).trimmed();
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            if (m_lines[i].startsWith(prefix)) {
                if (line)
                    *line = m_lines[i];
                // A match takes the earlier lines out of the queue with it: from "a", "ready",
                // "b", a wait for "ready" leaves "b". Without a match the queue stays whole.
                m_lines.remove(0, i + 1);
                return true;
            }
        }
        return false;
    };
    // A line may arrive together with the end of the process: look once more.
    bool found = false;
    WaitUntil([&] { return (found = take()) || m_process.state() == QProcess::NotRunning; }, timeoutMs);
    return found || take();
}

bool LineProcess::command(const QString& line)
{
    m_process.write((line + QLatin1Char('\n')).toLocal8Bit());
    // Another reply does not end the wait, so a refused command gives false only at the time-out
    // or when the child exits.
    return waitForLine(QStringLiteral("ok"));
}

void LineProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // SIGKILL also ends a child held by SIGSTOP, where SIGTERM would stay pending until it is
    // resumed.
    m_process.kill();
    m_process.waitForFinished(5000);
}

StoppableSessionBus::~StoppableSessionBus()
{
    stop();
}

bool StoppableSessionBus::start()
{
    if (!installed(QStringLiteral("dbus-daemon")))
        return false;
    m_daemon.setStandardErrorFile(QProcess::nullDevice());
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                    QStringLiteral("--print-address=1")});
    // The wait also ends when the daemon exits, so the last canReadLine() tells an address from an
    // early exit.
    if (m_daemon.waitForStarted(5000) &&
        WaitUntil([&] { return m_daemon.canReadLine() || m_daemon.state() != QProcess::Running; }, 10000) &&
        m_daemon.canReadLine())
        m_address = QString::fromLocal8Bit(m_daemon.readLine()).trimmed();
    return true;
}

QDBusConnection StoppableSessionBus::connect()
{
    // A fresh name per call gives each caller its own connection, since Qt finds connections by
    // name; stop() needs the names to close them.
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_connections << name;
    return QDBusConnection::connectToBus(m_address, name);
}

void StoppableSessionBus::stop()
{
    for (const QString& name : std::as_const(m_connections))
        QDBusConnection::disconnectFromBus(name);
    m_connections.clear();
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
}

bool FakeIdleService::start(const QString& busAddress, const QString& kind)
{
    process().start(QStringLiteral(FAKE_IDLE_SERVICE), {busAddress, kind});
    return process().waitForStarted(5000) && waitForLine(QStringLiteral("ready"));
}

bool FakeCompositor::start(const QStringList& options)
{
    process().start(QStringLiteral(FAKE_IDLE_COMPOSITOR), QStringList{socketPath()} + options);
    return m_folder.isValid() && process().waitForStarted(5000) && waitForLine(QStringLiteral("ready"));
}

void FakeCompositor::freeze()
{
    ::kill(static_cast<pid_t>(process().processId()), SIGSTOP);
}

void FakeCompositor::thaw()
{
    ::kill(static_cast<pid_t>(process().processId()), SIGCONT);
}

TestXServer::~TestXServer()
{
    stop();
}

bool TestXServer::start()
{
    if (!installed(QStringLiteral("Xvfb")))
        return false;
    // Xvfb picks a free display itself and writes its number to the given
    // descriptor, so tests running side by side never share one. It keeps
    // its state when the last client leaves (by default it would start
    // afresh, the pointer back in the middle).
    m_server.setStandardErrorFile(QProcess::nullDevice());
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("640x480x24"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp"), QStringLiteral("-noreset")});
    // A printed 99 becomes the display name ":99".
    if (m_server.waitForStarted(5000) &&
        WaitUntil([&] { return m_server.canReadLine() || m_server.state() != QProcess::Running; }, 10000) &&
        m_server.canReadLine())
        m_display = QStringLiteral(":") + QString::fromLatin1(m_server.readLine().trimmed());
    return true;
}

void TestXServer::stop()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    // Asking first lets Xvfb remove its lock file and socket, which a kill would leave behind.
    m_server.terminate();
    if (!m_server.waitForFinished(3000)) {
        m_server.kill();
        m_server.waitForFinished(3000);
    }
}
