#include "tandem.h"

#include "TandemSocket.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

struct Handles
{
    TandemHandle next = 1;
    QHash<TandemHandle, QPointer<QWidget>> windows;
    QHash<TandemHandle, QString> remotes;
};

Handles& handles()
{
    static Handles h;
    return h;
}

// Connects to the kelvara of a socket path; the socket is connected and its
// peer checked when this returns true.
bool connectTo(QLocalSocket& socket, const QString& path, int timeoutMs)
{
    if (path.isEmpty())
        return false;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    if (!tandem::peerIsSameUser(socket)) {
        socket.abort();
        return false;
    }
    return true;
}

bool processHasEnded(long pid)
{
    if (pid <= 0)
        return true;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        return true;
    // A process that has ended but was not yet collected by its parent.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        if (close > 0 && close + 2 < line.size())
            return line.at(close + 2) == 'Z' || line.at(close + 2) == 'X';
    }
    return false;
}

// A process held by a descriptor of its own (pidfd) where the system has
// them: the wait ends exactly when the whole process has ended, and a
// signal can never reach another process that took over its id.
class RunningProcess
{
public:
    explicit RunningProcess(long pid) : m_pid(pid)
    {
        if (pid > 0)
            m_fd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
    }
    ~RunningProcess()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RunningProcess(const RunningProcess&) = delete;
    RunningProcess& operator=(const RunningProcess&) = delete;

    // True once the process has ended; waits at most timeoutMs (forever
    // when negative).
    bool waitForEnd(int timeoutMs) const
    {
        if (m_pid <= 0)
            return true;
        const QDeadlineTimer deadline =
            timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs);
        if (m_fd >= 0) {
            pollfd waiting{m_fd, POLLIN, 0};
            for (;;) {
                const qint64 left = deadline.isForever() ? -1 : deadline.remainingTime();
                const int ready = ::poll(&waiting, 1, static_cast<int>(qMin<qint64>(left, 1000 * 60)));
                if (ready > 0)
                    return true;
                if (ready < 0 && errno != EINTR)
                    break; // fall back on looking at the process table
                if (ready == 0 && deadline.hasExpired())
                    return false;
            }
        }
        while (!processHasEnded(m_pid)) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(20);
        }
        return true;
    }

    void signal(int number) const
    {
        if (m_fd >= 0)
            ::syscall(SYS_pidfd_send_signal, m_fd, number, nullptr, 0);
        else if (m_pid > 0)
            ::kill(static_cast<pid_t>(m_pid), number);
    }

private:
    long m_pid = 0;
    int m_fd = -1;
};

} // namespace

TandemHandle fnFindRunningApp(const QByteArray& folder)
{
    const QString path = tandem::socketPathFor(folder);
    QLocalSocket socket;
    if (!connectTo(socket, path, 1000))
        return 0;
    socket.write("hello\n");
    socket.waitForBytesWritten(1000);
    if (!socket.canReadLine())
        socket.waitForReadyRead(2000);
    const bool answered = socket.readLine().trimmed() == "kelvara";
    socket.disconnectFromServer();
    if (!answered)
        return 0;
    Handles& h = handles();
    const TandemHandle handle = h.next++;
    h.remotes.insert(handle, path);
    return handle;
}

void fnShowWindow(TandemHandle handle)
{
    Handles& h = handles();
    if (QWidget* window = h.windows.value(handle)) {
        if (window->isMinimized() || window->isHidden())
            window->showNormal();
        window->raise();
        window->activateWindow();
        return;
    }
    const QString path = h.remotes.value(handle);
    QLocalSocket socket;
    if (!connectTo(socket, path, 1000))
        return;
    socket.write("show\n");
    socket.waitForBytesWritten(1000);
    socket.waitForReadyRead(2000);
    socket.disconnectFromServer();
}

void fnCloseApp(const QByteArray& folder)
{
    // A kelvara asked to close ends within moments in every state; one that
    // does not is asked by signal, and at last made to end, so that this
    // returns only once it has ended.
    constexpr int kAskedMs = 10000;
    constexpr int kTerminatedMs = 5000;
    QLocalSocket socket;
    if (!connectTo(socket, tandem::socketPathFor(folder), 1000))
        return;
    const long pid = tandem::peerProcessId(socket);
    RunningProcess kelvara(pid);
    socket.write("quit\n");
    socket.waitForBytesWritten(1000);
    if (pid <= 0) {
        // Nothing tells the process apart: its connection closes when it ends.
        const QDeadlineTimer deadline(kAskedMs);
        while (socket.state() == QLocalSocket::ConnectedState && !deadline.hasExpired())
            socket.waitForDisconnected(static_cast<int>(qMin<qint64>(deadline.remainingTime(), 200)));
        return;
    }
    if (kelvara.waitForEnd(kAskedMs))
        return;
    kelvara.signal(SIGTERM);
    if (kelvara.waitForEnd(kTerminatedMs))
        return;
    kelvara.signal(SIGKILL);
    kelvara.waitForEnd(-1);
}

TandemHandle TandemHandleOf(QWidget* window)
{
    if (!window)
        return 0;
    Handles& h = handles();
    for (auto it = h.windows.cbegin(); it != h.windows.cend(); ++it) {
        if (it.value() == window)
            return it.key();
    }
    const TandemHandle handle = h.next++;
    h.windows.insert(handle, window);
    return handle;
}

QWidget* TandemWindowOf(TandemHandle handle)
{
    return handles().windows.value(handle);
}
