/*
 * Translates between QSystemTrayIcon and the numbered events of TrayIcon: clicks arrive as Qt
 * signals and leave as trayEvent, while the other calls go to m_icon. Reminder balloons and
 * notices use the same showMessage call, so m_noticeShown remembers which came last and decides
 * whether a click on a message is reported.
 */
#include "SystemTrayIcon.h"

#include <QMenu>
#include <QSystemTrayIcon>

SystemTrayIcon::SystemTrayIcon(QObject* parent) : TrayIcon(parent), m_icon(new QSystemTrayIcon(this))
{
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            emit trayEvent(OpenRequest);
    });
    connect(m_icon, &QSystemTrayIcon::messageClicked, this, [this] {
        if (!m_noticeShown)
            emit trayEvent(BalloonClicked);
    });
}

SystemTrayIcon::~SystemTrayIcon() = default;

void SystemTrayIcon::add(const QIcon& icon, const QString& tip)
{
    m_icon->setIcon(icon);
    m_icon->setToolTip(tip);
    m_icon->show();
}

void SystemTrayIcon::setFlag(bool) {}

void SystemTrayIcon::setTip(const QString& tip)
{
    m_icon->setToolTip(tip);
}

QString SystemTrayIcon::tip() const
{
    return m_icon->toolTip();
}

void SystemTrayIcon::showBalloon(const QString& text, const QString& title, int icon, int timeoutMs)
{
    const auto kind = icon == 0 ? QSystemTrayIcon::NoIcon : QSystemTrayIcon::Information;
    // Cleared before the message goes out, so that an earlier notice cannot swallow the click on
    // this balloon.
    m_noticeShown = false;
    m_icon->showMessage(title, text, kind, timeoutMs);
    emit trayEvent(BalloonShown);
}

void SystemTrayIcon::hideBalloon()
{
    // The desktop's notification closes by itself when clicked or timed
    // out; it offers no way to withdraw it.
}

void SystemTrayIcon::showNotice(const QString& title, const QString& text)
{
    m_noticeShown = true;
    m_icon->showMessage(title, text, QSystemTrayIcon::Warning, 10000);
}

void SystemTrayIcon::remove()
{
    m_icon->hide();
}

void SystemTrayIcon::setMenu(QMenu* menu)
{
    // Without this, a replaced menu would go on raising MenuRequest, and setting the same menu
    // twice would raise it twice per opening.
    if (m_menu)
        disconnect(m_menu, nullptr, this, nullptr);
    m_menu = menu;
    m_icon->setContextMenu(menu);
    if (menu)
        connect(menu, &QMenu::aboutToShow, this, [this] { emit trayEvent(MenuRequest); });
}
