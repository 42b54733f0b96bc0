/*
 * Turns a blocking D-Bus call that returns an idle time into answers about recent input. open()
 * tries the service's object paths with the same read() that later queries use, so a source is
 * handed out only after one valid answer. From then on inputSinceLastQuery() goes through
 * idleTime(), which maps the outcome of read() to a value, an unanswered query or a permanent
 * loss. m_clock supplies the times from which the gap between two readings is computed.
 */
#include "DBusIdleProbe.h"

#include <QDBusMessage>

#include <algorithm>
#include <limits>

DBusIdleService GnomeIdleMonitor()
{
    return {QStringLiteral("GNOME's idle monitor"),
            QStringLiteral("org.gnome.Mutter.IdleMonitor"),
            {QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core")},
            QStringLiteral("org.gnome.Mutter.IdleMonitor"),
            QStringLiteral("GetIdletime"),
            QStringLiteral("t")};
}

DBusIdleService FreedesktopScreenSaver()
{
    return {QStringLiteral("the screen saver service"),
            QStringLiteral("org.freedesktop.ScreenSaver"),
            {QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("/ScreenSaver")},
            QStringLiteral("org.freedesktop.ScreenSaver"),
            QStringLiteral("GetSessionIdleTime"),
            QStringLiteral("u")};
}

DBusIdleProbe::DBusIdleProbe(const QDBusConnection& bus, const DBusIdleService& service, const QString& path,
                             std::chrono::milliseconds callTimeout)
    : m_bus(bus), m_service(service), m_path(path), m_callTimeout(callTimeout)
{
}

std::unique_ptr<DBusIdleProbe> DBusIdleProbe::open(const QDBusConnection& bus, const DBusIdleService& service,
                                                   std::chrono::milliseconds callTimeout, QString& whyNot)
{
    if (!bus.isConnected()) {
        whyNot = QStringLiteral("no session bus");
        return nullptr;
    }
    for (const QString& path : service.paths) {
        std::unique_ptr<DBusIdleProbe> probe(new DBusIdleProbe(bus, service, path, callTimeout));
        // Started before the call, so that the initial m_previousCallStart of 0 stands for the
        // start of this opening call and the first query covers the time since then.
        probe->m_clock.start();
        std::chrono::milliseconds idle{0};
        switch (probe->read(idle, whyNot)) {
        case Outcome::Answered:
            return probe;
        // read() writes no failure text on a time-out, so it is written here. The remaining paths
        // are skipped, as each could block for another callTimeout.
        case Outcome::TimedOut:
            whyNot = QStringLiteral("%1 gave no answer within %2 ms")
                         .arg(service.service)
                         .arg(callTimeout.count());
            return nullptr;
        case Outcome::NoObject:
            break; // older versions of the service answer at another path
        case Outcome::Failed:
            return nullptr;
        }
    }
    // No path had the object; whyNot keeps the text read() wrote for the last one tried.
    return nullptr;
}

QString DBusIdleProbe::description() const
{
    return QStringLiteral("%1 (%2 %3)").arg(m_service.title, m_service.service, m_service.method);
}

DBusIdleProbe::Outcome DBusIdleProbe::read(std::chrono::milliseconds& idle, QString& failure)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(m_service.service, m_path, m_service.interface, m_service.method);
    // Only a service that already runs counts; none is started for us.
    call.setAutoStartService(false);
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, static_cast<int>(m_callTimeout.count()));
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // Time-outs are kept apart from other errors because idleTime() tolerates a few of them,
        // while any other error loses the source at once.
        if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
            reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.Timeout"))
            return Outcome::TimedOut;
        if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
            reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")) {
            failure = QStringLiteral("%1 is not on the session bus").arg(m_service.service);
            return Outcome::Failed;
        }
        failure = QStringLiteral("%1 %2 at %3: %4")
                      .arg(m_service.service, m_service.method, m_path, reply.errorName());
        if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownObject") ||
            reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownInterface") ||
            reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod"))
            return Outcome::NoObject;
        return Outcome::Failed;
    }
    // toULongLong() would also convert other types, such as a string of digits, so the signature
    // is compared before the value is taken.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != m_service.signature ||
        reply.arguments().size() != 1) {
        failure = QStringLiteral("%1 %2 answered \"%3\" instead of \"%4\"")
                      .arg(m_service.service, m_service.method, reply.signature(), m_service.signature);
        return Outcome::Failed;
    }
    // A "t" can exceed the signed range; without the cap such a value would turn negative and pass
    // as fresh input.
    const qulonglong value = reply.arguments().constFirst().toULongLong();
    idle = std::chrono::milliseconds(
        static_cast<qint64>(std::min<qulonglong>(value, std::numeric_limits<qint64>::max())));
    return Outcome::Answered;
}

std::optional<std::chrono::milliseconds> DBusIdleProbe::idleTime()
{
    if (m_lost)
        return std::nullopt;
    std::chrono::milliseconds idle{0};
    QString failure;
    switch (read(idle, failure)) {
    case Outcome::Answered:
        m_timeoutsInARow = 0;
        return idle;
    case Outcome::TimedOut:
        // With a limit of 3, two time-outs leave the source alive and the third loses it; an
        // answer in between sets the count back to 0.
        if (++m_timeoutsInARow >= MaxTimeoutsInARow) {
            m_lost = true;
            m_lossReason = QStringLiteral("%1 gave no answer within %2 ms, %3 times in a row")
                               .arg(m_service.service)
                               .arg(m_callTimeout.count())
                               .arg(MaxTimeoutsInARow);
        }
        return std::nullopt;
    case Outcome::NoObject:
    case Outcome::Failed:
        m_lost = true;
        m_lossReason = failure;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<bool> DBusIdleProbe::inputSinceLastQuery()
{
    const qint64 callStart = m_clock.elapsed();
    const std::optional<std::chrono::milliseconds> idle = idleTime();
    if (!idle)
        return std::nullopt;
    // If the previous call began at 1000 and this one ends at 2030, the gap is 1030: an idle time
    // of 1030 counts as input, 1031 does not. An unanswered query returns before
    // m_previousCallStart is moved, so the next answer covers the longer gap.
    const qint64 widestGap = m_clock.elapsed() - m_previousCallStart;
    m_previousCallStart = callStart;
    return idle->count() <= widestGap;
}
