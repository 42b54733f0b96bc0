#pragma once

#include "TrayIcon.h"

#include <QPointer>
#include <QTimer>

#include <memory>

class DesktopNotifications;

// The tray icon with the reminder balloon shown as a desktop notification
// when the session offers the notification service; the icon itself, its
// tip and menu stay with the tray. The notification's answers become the
// tray's balloon events: shown (9); closed unclicked, by the user or by its
// time-out (10); clicked or its "Begin" action (19). Without the service,
// or when it fails to answer, the tray's own balloon shows instead.
class NotifyingTrayIcon final : public TrayIcon
{
    Q_OBJECT
public:
    // The key of the notification's "Begin" action.
    static constexpr const char* kBeginAction = "begin";

    NotifyingTrayIcon(std::unique_ptr<TrayIcon> tray, DesktopNotifications* notifications,
                      QObject* parent = nullptr);
    ~NotifyingTrayIcon() override;

    // The caption of the "Begin" action (from the language file).
    void setBeginCaption(const QString& caption) { m_beginCaption = caption; }
    void setIconName(const QString& iconName) { m_iconName = iconName; }

    void add(const QIcon& icon, const QString& tip) override;
    void setFlag(bool on) override;
    void setTip(const QString& tip) override;
    QString tip() const override;
    void showBalloon(const QString& text, const QString& title, int icon, int timeoutMs) override;
    void hideBalloon() override;
    void remove() override;
    void setMenu(QMenu* menu) override;

    // The notification's own time-out ran out; public for the tests.
    void balloonTimedOut();

private:
    struct Pending
    {
        QString text, title;
        int icon = 0;
        int timeoutMs = 0;
    };

    void fallBack(const Pending& balloon);
    void finish(int event);

    std::unique_ptr<TrayIcon> m_tray;
    QPointer<DesktopNotifications> m_notifications;
    QString m_beginCaption;
    QString m_iconName;
    QTimer m_timeout;
    Pending m_pending;
    int m_token = 0; // the request waiting for its answer
    uint m_id = 0;   // the notification on screen
};

// The tray icon kelvara uses on this desktop: notifications on the session
// bus when it has the service, else the tray alone.
std::unique_ptr<TrayIcon> MakeDesktopTrayIcon(const QString& beginCaption);
