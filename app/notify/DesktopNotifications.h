#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

class QDBusServiceWatcher;

// A client of the desktop's notification service
// (org.freedesktop.Notifications on the session bus). Every call is
// asynchronous: a service that answers with an error, or not at all within
// the reply time, is reported through failed(), never by a hang.
class DesktopNotifications : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultReplyTimeoutMs = 2000;

    // Why the service says a notification closed.
    enum CloseReason
    {
        Expired = 1,
        Dismissed = 2, // by the user
        ClosedByCall = 3,
        Undefined = 4,
    };

    explicit DesktopNotifications(const QDBusConnection& bus, QObject* parent = nullptr);
    ~DesktopNotifications() override;

    // True when the bus is up and some program owns the service's name.
    bool serviceRegistered() const;
    void setReplyTimeout(int ms) { m_replyTimeoutMs = ms; }

    // Asks for a notification; actions are pairs of key and label ("default"
    // is the click on the notification itself). Answers with shown(token, id)
    // or failed(token, reason); the token returned here tells which request.
    int show(const QString& appName, const QString& iconName, const QString& title, const QString& text,
             int timeoutMs, const QStringList& actions, const QString& desktopEntry);
    // Withdraws a notification; the service then reports it closed.
    void close(uint id);

signals:
    void shown(int token, uint id);
    void failed(int token, const QString& reason);
    void closed(uint id, uint reason);
    void actionInvoked(uint id, const QString& key);
    // The service left the bus: open notifications are gone with it.
    void serviceLost();

private slots:
    // Slots for the service's signals; QDBusConnection::connect names them.
    void onNotificationClosed(uint id, uint reason);
    void onActionInvoked(uint id, const QString& key);

private:
    QDBusConnection m_bus;
    QDBusServiceWatcher* m_watcher = nullptr;
    int m_replyTimeoutMs = kDefaultReplyTimeoutMs;
    int m_nextToken = 1;
};
