#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// Stand-ins for the parts of a desktop session, each a process of the
// test's own: a session bus, desktop services on it, a compositor, an X
// server. start() returns false when the program is not installed (the
// test then skips); every other failure is an error the test reports.

// A child process that speaks in lines.
class LineProcess
{
public:
    ~LineProcess();
    QProcess& process() { return m_process; }
    // Waits for a line that begins with the prefix; the lines before it
    // are kept for later waits.
    bool waitForLine(const QString& prefix, QString* line = nullptr, int timeoutMs = 10000);
    // Sends a command and waits for its "ok".
    bool command(const QString& line);
    void stop();

private:
    QProcess m_process;
    QStringList m_lines;
};

// A session bus of the test's own that the test can also take away, to see
// a source lose its bus mid-run.
class StoppableSessionBus
{
public:
    ~StoppableSessionBus();
    bool start();
    QString address() const { return m_address; }
    // A connection of the test to the bus; closed with the bus.
    QDBusConnection connect();
    // Ends the bus daemon: every connection to it is lost.
    void stop();

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};

class FakeIdleService : public LineProcess
{
public:
    // kind: "gnome", "screensaver" or "screensaver-old-path".
    bool start(const QString& busAddress, const QString& kind);
};

class FakeCompositor : public LineProcess
{
public:
    // options: "--no-notifier", "--no-seat".
    bool start(const QStringList& options = {});
    QString socketPath() const { return m_folder.filePath(QStringLiteral("wayland-test")); }
    // Stops the compositor in its tracks, so that it answers nothing.
    void freeze();
    void thaw();

private:
    QTemporaryDir m_folder;
};

class TestXServer
{
public:
    ~TestXServer();
    bool start();
    QString display() const { return m_display; }
    void stop();

private:
    QProcess m_server;
    QString m_display;
};
