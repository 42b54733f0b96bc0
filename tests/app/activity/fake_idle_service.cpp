// A desktop service for tests: GNOME's idle monitor or the freedesktop
// screen saver service on the bus whose address is given, answering its
// idle-time method as told, one command a line on standard input:
//   idle MS     the session has been idle for MS milliseconds from now on
//   answer      answer with the idle time (the start)
//   error       answer with an error
//   wrongtype   answer with a text instead of a number
//   silent      never answer
//   leave       give up the bus name, as a service that ends does
//   quit        end
// It writes "ready" once it owns its name and "ok" after each command.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

// What differs between the services on the bus. The flag picks the D-Bus type of the idle time:
// "t" (64 bits) when set, "u" (32 bits) otherwise.
struct ServiceKind
{
    QString service, path, interface, method;
    bool answersUint64;
};

// How a call for the idle time is answered. "leave" and "quit" are no modes, since they act on the
// bus name and the process.
enum class Mode
{
    Answer,
    Error,
    WrongType,
    Silent
};

// A virtual object is given the raw message and sends the reply itself, which is what lets it
// answer with a wrong type or not at all.
class IdleObject final : public QDBusVirtualObject
{
public:
    explicit IdleObject(const ServiceKind& kind) : m_kind(kind) { m_sinceInput.start(); }

    // The time runs on from the value given: after "idle 60000" a call 100 ms later is told about
    // 60100. The mode stays as it is, so the idle time can be changed while the service is silent.
    void setIdle(qint64 ms)
    {
        m_idleAtStart = ms;
        m_sinceInput.restart();
    }
    void setMode(Mode mode) { m_mode = mode; }

    QString introspect(const QString&) const override
    {
        return QStringLiteral(
                   "<interface name=\"%1\"><method name=\"%2\"><arg direction=\"out\" type=\"%3\"/>"
                   "</method></interface>")
            .arg(m_kind.interface, m_kind.method, m_kind.answersUint64 ? "t" : "u");
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        // Returning false leaves the message to Qt, which answers calls that nobody handled with
        // an error.
        if (message.interface() != m_kind.interface || message.member() != m_kind.method)
            return false;
        const qint64 idle = m_idleAtStart + m_sinceInput.elapsed();
        switch (m_mode) {
        case Mode::Answer:
            // The C++ type inside the QVariant decides the type on the wire, hence the casts. The
            // 32-bit value would wrap after about 49 days of idleness.
            connection.send(m_kind.answersUint64
                                ? message.createReply(QVariant::fromValue(static_cast<qulonglong>(idle)))
                                : message.createReply(QVariant::fromValue(static_cast<uint>(idle))));
            break;
        case Mode::Error:
            connection.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.DBus.Error.NotSupported"), QStringLiteral("not today")));
            break;
        case Mode::WrongType:
            // This is a proper reply, not an error, so the caller can only notice the text by
            // checking the type.
            connection.send(message.createReply(QVariant(QStringLiteral("a while"))));
            break;
        // Nothing is sent, but the message still counts as handled below. Otherwise Qt would send
        // an error and the caller would not run into its time-out.
        case Mode::Silent:
            break;
        }
        return true;
    }

private:
    ServiceKind m_kind;
    Mode m_mode = Mode::Answer;
    // The idle time at the moment m_sinceInput was last started; a reply adds the two. Zero at the
    // start means that input came just as the program began.
    qint64 m_idleAtStart = 0;
    QElapsedTimer m_sinceInput;
};

void say(const char* line)
{
    std::printf("%s\n", line);
    // Output to a pipe is buffered in blocks, so without the flush a test waiting for the line
    // would not get it.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: fake_idle_service BUS-ADDRESS gnome|screensaver|screensaver-old-path\n");
        return 2;
    }
    const QString kindName = QString::fromLocal8Bit(argv[2]);
    ServiceKind kind;
    // Every word other than "gnome" is served as the screen saver, and only "screensaver-old-path"
    // changes its object path.
    if (kindName == QLatin1String("gnome"))
        kind = {QStringLiteral("org.gnome.Mutter.IdleMonitor"),
                QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"),
                QStringLiteral("org.gnome.Mutter.IdleMonitor"), QStringLiteral("GetIdletime"), true};
    else
        kind = {QStringLiteral("org.freedesktop.ScreenSaver"),
                kindName == QLatin1String("screensaver-old-path")
                    ? QStringLiteral("/ScreenSaver")
                    : QStringLiteral("/org/freedesktop/ScreenSaver"),
                QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("GetSessionIdleTime"), false};

    QDBusConnection bus =
        QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), QStringLiteral("fake_idle_service"));
    IdleObject object(kind);
    // The object is registered before the name, so a caller that sees the name finds the object in
    // place. Registering the name fails while another process owns it.
    if (!bus.isConnected() || !bus.registerVirtualObject(kind.path, &object) ||
        !bus.registerService(kind.service)) {
        std::fprintf(stderr, "fake_idle_service: cannot serve %s\n", qPrintable(kind.service));
        return 1;
    }
    say("ready");

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    const auto obey = [&](const QString& command) {
        // For "idle 60000" the five characters of "idle " are cut off and 60000 is left. Text that
        // is not a number counts as 0.
        if (command.startsWith(QLatin1String("idle ")))
            object.setIdle(command.mid(5).toLongLong());
        else if (command == QLatin1String("answer"))
            object.setMode(Mode::Answer);
        else if (command == QLatin1String("error"))
            object.setMode(Mode::Error);
        else if (command == QLatin1String("wrongtype"))
            object.setMode(Mode::WrongType);
        else if (command == QLatin1String("silent"))
            object.setMode(Mode::Silent);
        else if (command == QLatin1String("leave"))
            bus.unregisterService(kind.service);
        else if (command == QLatin1String("quit"))
            app.quit();
        // Sent after the command took effect, also for a word that matches nothing. After "quit"
        // the process still runs for a moment, since the loop ends only once this handler has
        // returned.
        say("ok");
    };
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        // End of input or a read error ends the service, so it does not outlive the test that
        // holds the other end. The notifier is switched off because a closed input stays readable
        // and would fire again.
        if (got <= 0) {
            input.setEnabled(false);
            app.quit();
            return;
        }
        pending.append(buffer, got);
        // One read may bring several lines or part of one: from "idle 0", a line break and "ans",
        // the first is obeyed and "ans" waits for the rest.
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            obey(QString::fromLocal8Bit(pending.left(end)).trimmed());
            pending.remove(0, end + 1);
        }
    });
    return app.exec();
}
