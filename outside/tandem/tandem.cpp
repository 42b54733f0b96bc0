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
    constexpr int kWaitMs = 10000;
    QLocalSocket socket;
    if (!connectTo(socket, tandem::socketPathFor(folder), 1000))
        return;
    const long pid = tandem::peerProcessId(socket);
    socket.write("quit\n");
    socket.waitForBytesWritten(1000);
    const QDeadlineTimer deadline(kWaitMs);
    // The connection closes when the program ends; wait for that, then for
    // the process itself to be gone.
    while (socket.state() == QLocalSocket::ConnectedState && !deadline.hasExpired()) {
        socket.waitForDisconnected(static_cast<int>(qMin<qint64>(deadline.remainingTime(), 200)));
        socket.readAll();
    }
    while (!processHasEnded(pid) && !deadline.hasExpired())
        QThread::msleep(20);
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
