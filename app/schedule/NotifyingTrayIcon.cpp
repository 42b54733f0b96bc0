#include "NotifyingTrayIcon.h"

#include "DesktopNotifications.h"
#include "SystemTrayIcon.h"

#include <QDBusConnection>

NotifyingTrayIcon::NotifyingTrayIcon(std::unique_ptr<TrayIcon> tray, DesktopNotifications* notifications,
                                     QObject* parent)
    : TrayIcon(parent), m_tray(std::move(tray)), m_notifications(notifications)
{
    connect(m_tray.get(), &TrayIcon::trayEvent, this, &TrayIcon::trayEvent);
    // Precise, so the notification closes before the activity timer would
    // close the books on the same balloon.
    m_timeout.setSingleShot(true);
    m_timeout.setTimerType(Qt::PreciseTimer);
    connect(&m_timeout, &QTimer::timeout, this, &NotifyingTrayIcon::balloonTimedOut);
    if (!m_notifications)
        return;
    if (!m_notifications->parent())
        m_notifications->setParent(this);
    connect(m_notifications, &DesktopNotifications::shown, this, [this](int token, uint id) {
        if (token != m_token)
            return;
        m_token = 0;
        m_id = id;
        emit trayEvent(BalloonShown);
    });
    connect(m_notifications, &DesktopNotifications::failed, this, [this](int token, const QString&) {
        if (token != m_token)
            return;
        m_token = 0;
        m_timeout.stop();
        fallBack(m_pending);
    });
    connect(m_notifications, &DesktopNotifications::closed, this, [this](uint id, uint) {
        if (id != 0 && id == m_id)
            finish(BalloonClosed);
    });
    connect(m_notifications, &DesktopNotifications::actionInvoked, this, [this](uint id, const QString& key) {
        if (id != 0 && id == m_id && (key == QLatin1String("default") || key == QLatin1String(kBeginAction)))
            finish(BalloonClicked);
    });
    connect(m_notifications, &DesktopNotifications::serviceLost, this, [this] {
        // The notification went with the service, unanswered.
        if (m_id != 0)
            finish(BalloonClosed);
        else if (m_token != 0) {
            m_token = 0;
            m_timeout.stop();
            fallBack(m_pending);
        }
    });
}

NotifyingTrayIcon::~NotifyingTrayIcon() = default;

void NotifyingTrayIcon::add(const QIcon& icon, const QString& tip)
{
    m_tray->add(icon, tip);
}

void NotifyingTrayIcon::setFlag(bool on)
{
    m_tray->setFlag(on);
}

void NotifyingTrayIcon::setTip(const QString& tip)
{
    m_tray->setTip(tip);
}

QString NotifyingTrayIcon::tip() const
{
    return m_tray->tip();
}

void NotifyingTrayIcon::showBalloon(const QString& text, const QString& title, int icon, int timeoutMs)
{
    // A new reminder replaces one still on screen, which closed unanswered.
    if (m_id != 0) {
        m_notifications->close(m_id);
        finish(BalloonClosed);
    }
    m_pending = {text, title, icon, timeoutMs};
    if (!m_notifications || !m_notifications->serviceRegistered()) {
        fallBack(m_pending);
        return;
    }
    QStringList actions{QStringLiteral("default"), title};
    if (!m_beginCaption.isEmpty())
        actions << QLatin1String(kBeginAction) << m_beginCaption;
    m_token = m_notifications->show(QStringLiteral("Kelvara"), m_iconName, title, text, timeoutMs, actions,
                                    QStringLiteral("com.veltrix.Kelvara"));
    // Counted from the request, so it never runs out later than the service's.
    m_timeout.start(timeoutMs);
}

void NotifyingTrayIcon::hideBalloon()
{
    if (m_id != 0 && m_notifications)
        m_notifications->close(m_id);
    m_id = 0;
    m_timeout.stop();
    m_tray->hideBalloon();
}

void NotifyingTrayIcon::remove()
{
    hideBalloon();
    m_tray->remove();
}

void NotifyingTrayIcon::setMenu(QMenu* menu)
{
    m_tray->setMenu(menu);
}

void NotifyingTrayIcon::balloonTimedOut()
{
    m_timeout.stop();
    if (m_token != 0) {
        // Still no answer: the reply time-out will show the tray's balloon.
        return;
    }
    if (m_id == 0)
        return;
    // Some services keep a notification until the user acts; the reminder
    // is over after its time-out all the same.
    m_notifications->close(m_id);
    finish(BalloonClosed);
}

void NotifyingTrayIcon::fallBack(const Pending& balloon)
{
    m_tray->showBalloon(balloon.text, balloon.title, balloon.icon, balloon.timeoutMs);
}

void NotifyingTrayIcon::finish(int event)
{
    // One answer per notification: the closing that follows a click, or
    // that our own withdrawal causes, is not another event.
    m_id = 0;
    m_timeout.stop();
    emit trayEvent(event);
}

std::unique_ptr<TrayIcon> MakeDesktopTrayIcon(const QString& beginCaption)
{
    auto icon = std::make_unique<NotifyingTrayIcon>(std::make_unique<SystemTrayIcon>(),
                                                    new DesktopNotifications(QDBusConnection::sessionBus()));
    icon->setBeginCaption(beginCaption);
    icon->setIconName(QStringLiteral("com.veltrix.Kelvara"));
    return icon;
}
