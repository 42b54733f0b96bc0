/*
 * Sends notification requests over D-Bus and turns the replies and the service's broadcasts into
 * Qt signals. A request is known by a local token until its reply brings the id the service chose;
 * from then on, closing and action events carry only that id. A caller therefore has to keep the
 * token from show() and pair it with the id from shown(). Replies and events arrive through the
 * event loop, which must be running.
 */
#include "DesktopNotifications.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

} // namespace

DesktopNotifications::DesktopNotifications(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus)
{
    // Without a bus there is nothing to subscribe to, and m_watcher stays null.
    if (!m_bus.isConnected())
        return;
    // QtDBus delivers a bus signal only to a slot named by its signature.
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onNotificationClosed(uint, uint)));
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_watcher = new QDBusServiceWatcher(kService, m_bus, QDBusServiceWatcher::WatchForUnregistration, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, &DesktopNotifications::serviceLost);
}

DesktopNotifications::~DesktopNotifications() = default;

bool DesktopNotifications::serviceRegistered() const
{
    if (!m_bus.isConnected() || !m_bus.interface())
        return false;
    // Unlike the notification calls, this query waits for the bus daemon's answer.
    const QDBusReply<bool> reply = m_bus.interface()->isServiceRegistered(kService);
    return reply.isValid() && reply.value();
}

int DesktopNotifications::show(const QString& appName, const QString& iconName, const QString& title,
                               const QString& text, int timeoutMs, const QStringList& actions,
                               const QString& desktopEntry)
{
    // Tokens count up from 1 for each object and are separate from the service's ids.
    const int token = m_nextToken++;
    QVariantMap hints;
    if (!desktopEntry.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), desktopEntry);
    QDBusMessage message =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // The order and exact types must match the Notify signature, hence the explicit uint and
    // qint32. The 0 is the id to replace, meaning a new notification.
    message << appName << uint(0) << iconName << title << text << actions << hints << qint32(timeoutMs);
    const QDBusPendingCall call = m_bus.asyncCall(message, m_replyTimeoutMs);
    auto* watcher = new QDBusPendingCallWatcher(call, this);
    // With this as parent and context, destroying the object drops the pending reply, so the
    // lambda cannot run on a dead object.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, token](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<uint> reply = *w;
        // A timeout arrives here as an error too. The error name stands in when the message is
        // empty, so the reason still says something.
        if (reply.isError())
            emit failed(token,
                        reply.error().message().isEmpty() ? reply.error().name() : reply.error().message());
        else
            emit shown(token, reply.value());
    });
    return token;
}

void DesktopNotifications::close(uint id)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
    message << id;
    // The answer carries nothing; the closing is reported by the signal.
    m_bus.asyncCall(message, m_replyTimeoutMs);
}

// Ids are passed on without checking that show() produced them, so receivers must compare them
// with their own.
void DesktopNotifications::onNotificationClosed(uint id, uint reason)
{
    emit closed(id, reason);
}

void DesktopNotifications::onActionInvoked(uint id, const QString& key)
{
    emit actionInvoked(id, key);
}
