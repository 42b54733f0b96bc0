#pragma once

#include "InputProbe.h"
#include "TrayIcon.h"

#include <QMenu>
#include <QPointer>
#include <QStringList>

// A tray icon that records what the main window asks of it; a test raises
// its events with emit trayEvent(n).
class FakeTrayIcon final : public TrayIcon
{
public:
    void add(const QIcon& icon, const QString& tip) override
    {
        addedIcon = icon;
        added = true;
        setTip(tip);
    }
    void setFlag(bool on) override { flag = on; }
    void setTip(const QString& tip) override
    {
        m_tip = tip;
        tips << tip;
    }
    QString tip() const override { return m_tip; }
    void showBalloon(const QString&, const QString&, int, int) override { emit trayEvent(BalloonShown); }
    void hideBalloon() override { ++balloonsHidden; }
    void showNotice(const QString& title, const QString& text) override { notices << title + ": " + text; }
    void remove() override { removed = true; }
    void setMenu(QMenu* m) override { menu = m; }

    QIcon addedIcon;
    bool added = false;
    bool flag = false;
    bool removed = false;
    int balloonsHidden = 0;
    QStringList tips;    // every tip in the order set
    QStringList notices; // "title: text" of every notice shown
    QPointer<QMenu> menu;

private:
    QString m_tip;
};

// Keyboard and mouse as a test sets them.
class FakeInputProbe final : public InputProbe
{
public:
    std::optional<bool> inputSinceLastQuery() override
    {
        ++queries;
        if (!canTell)
            return std::nullopt;
        const bool input = inputHeld || inputSinceQuery;
        inputSinceQuery = false;
        return input;
    }
    std::optional<std::chrono::milliseconds> idleTime() override { return std::nullopt; }
    QString description() const override { return QStringLiteral("the test's keyboard and mouse"); }

    bool inputHeld = false;       // a key held down, counted at every query
    bool inputSinceQuery = false; // a key, button or move since the last query
    bool canTell = true;
    int queries = 0;
};
