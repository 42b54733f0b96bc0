/*
 * Plays the org.freedesktop.Notifications service on a given bus connection. start exports the
 * object and claims the name; from then on D-Bus calls arrive in the slots, which record them in
 * public lists for the test. The answer member decides how Notify replies, and stop withdraws both
 * name and object.
 */
#include "FakeNotificationServer.h"

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

} // namespace

FakeNotificationServer::FakeNotificationServer(QDBusConnection connection)
    : m_connection(std::move(connection))
{
}

FakeNotificationServer::~FakeNotificationServer()
{
    stop();
}

bool FakeNotificationServer::start()
{
    // Makes a repeated start work, since registerObject refuses a path that is already taken.
    stop();
    // The object comes first, so a client that sees the name appear can call it at once.
    return m_connection.registerObject(kPath, this,
                                       QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) &&
           m_connection.registerService(kService);
}

void FakeNotificationServer::stop()
{
    m_connection.unregisterService(kService);
    m_connection.unregisterObject(kPath);
}

uint FakeNotificationServer::Notify(const QString& appName, uint, const QString& icon, const QString& summary,
                                    const QString& body, const QStringList& actions, const QVariantMap& hints,
                                    int timeout)
{
    // Ids start at 1, and each request gets a new one because the id to replace is ignored.
    const uint id = m_nextId++;
    requests.push_back({appName, icon, summary, body, actions, hints, timeout, id});
    switch (answer) {
    case Answer::Normally:
        return id;
    case Answer::WithAnError:
        // Sending the error marks the reply as handled, so the 0 returned next is not sent.
        sendErrorReply(QDBusError::Failed, QStringLiteral("no notifications today"));
        return 0;
    case Answer::Never:
        // A delayed reply makes Qt drop the return value; the caller waits until its own time-out.
        setDelayedReply(true);
        m_unanswered.push_back(message());
        return 0;
    }
    return id;
}

void FakeNotificationServer::CloseNotification(uint id)
{
    closeRequests.push_back(id);
    // Reason 3 stands for a close requested through CloseNotification; it is sent for unknown ids
    // too.
    emit NotificationClosed(id, 3);
}

QStringList FakeNotificationServer::GetCapabilities()
{
    return {QStringLiteral("actions"), QStringLiteral("body")};
}

QString FakeNotificationServer::GetServerInformation(QString& vendor, QString& version, QString& specVersion)
{
    vendor = QStringLiteral("tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("fake");
}
