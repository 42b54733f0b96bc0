#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class QMenu;

// The icon in the tray: its tip, a balloon that can serve as the break
// reminder, and the events the main window handles by their numbers.
class TrayIcon : public QObject
{
    Q_OBJECT
public:
    enum Event
    {
        BalloonShown = 9,
        BalloonClosed = 10, // closed without a click
        MenuRequest = 13,
        OpenRequest = 18,
        BalloonClicked = 19,
    };

    using QObject::QObject;

    virtual void add(const QIcon& icon, const QString& tip) = 0;
    // The control's flag property; kept for the callers, it changes nothing here.
    virtual void setFlag(bool on) = 0;
    virtual void setTip(const QString& tip) = 0;
    virtual QString tip() const = 0;
    virtual void showBalloon(const QString& text, const QString& title, int icon, int timeoutMs) = 0;
    virtual void hideBalloon() = 0;
    // A message at the icon that is no reminder: it raises none of the
    // balloon events, and a click on it does nothing.
    virtual void showNotice(const QString& title, const QString& text)
    {
        Q_UNUSED(title);
        Q_UNUSED(text);
    }
    virtual void remove() = 0;
    // The menu popped up at the icon on a menu request.
    virtual void setMenu(QMenu* menu) = 0;

signals:
    void trayEvent(int event);
};
