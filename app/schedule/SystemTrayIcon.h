#pragma once

#include "TrayIcon.h"

#include <QPointer>

class QSystemTrayIcon;

// The tray icon of the desktop (QSystemTrayIcon). A left click raises the
// open request; the context-menu request raises the menu request just
// before the menu pops up, so its entries can be set for the moment. The
// balloon is the desktop's notification; the desktop does not tell when
// one closes unclicked, so event 10 never comes and the activity timer
// closes the books on an unanswered balloon.
class SystemTrayIcon final : public TrayIcon
{
    Q_OBJECT
public:
    explicit SystemTrayIcon(QObject* parent = nullptr);
    ~SystemTrayIcon() override;

    void add(const QIcon& icon, const QString& tip) override;
    void setFlag(bool on) override;
    void setTip(const QString& tip) override;
    QString tip() const override;
    void showBalloon(const QString& text, const QString& title, int icon, int timeoutMs) override;
    void hideBalloon() override;
    void showNotice(const QString& title, const QString& text) override;
    void remove() override;
    void setMenu(QMenu* menu) override;

private:
    QSystemTrayIcon* m_icon = nullptr;
    bool m_noticeShown = false; // the message at the icon is a notice, not the reminder
    QPointer<QMenu> m_menu;
};
