#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <vector>

// The desktop's notification service as a test plays it, on its own
// connection to a private bus: it records every request and sends the
// signals a real service sends when the test says what the user did.
class FakeNotificationServer : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    enum class Answer
    {
        Normally,
        WithAnError,
        Never,
    };
    struct Request
    {
        QString appName, icon, summary, body;
        QStringList actions;
        QVariantMap hints;
        int timeoutMs = 0;
        uint id = 0;
    };

    explicit FakeNotificationServer(QDBusConnection connection);
    ~FakeNotificationServer() override;

    // Takes the service's name on the bus; false when that failed.
    bool start();
    // Leaves the bus, as a notification daemon that ends.
    void stop();

    Answer answer = Answer::Normally;
    std::vector<Request> requests;
    std::vector<uint> closeRequests;

    // What the user (or the service's own time-out) did to a notification.
    void expire(uint id) { emit NotificationClosed(id, 1); }
    void dismiss(uint id) { emit NotificationClosed(id, 2); }
    void invoke(uint id, const QString& key) { emit ActionInvoked(id, key); }

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout);
    void CloseNotification(uint id);
    QStringList GetCapabilities();
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion);

signals:
    void NotificationClosed(uint id, uint reason);
    void ActionInvoked(uint id, const QString& actionKey);

private:
    QDBusConnection m_connection;
    std::vector<QDBusMessage> m_unanswered;
    uint m_nextId = 1;
};
