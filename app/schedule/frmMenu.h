#pragma once

#include <QWidget>

struct KelvaraState;
class frmMainMenu;
class QAction;
class QMenu;

// The window that carries the menu popped up at the tray icon. It is never
// shown itself; the tray icon pops up its menu.
class frmMenu : public QWidget
{
    Q_OBJECT
public:
    frmMenu(frmMainMenu& mainMenu, KelvaraState& state);
    ~frmMenu() override;

    // The pop-up's entries, in order.
    QMenu* mnuFile = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuOptions = nullptr;
    QAction* dash = nullptr;
    QAction* mnuEndSession = nullptr;
    QAction* mnuQuit = nullptr;

    // Begins the break a loaded reminder offers, otherwise brings the main
    // window back (whose return starts a break).
    void mnuOpen_Click();
    void mnuOptions_Click();
    void mnuEndSession_Click();
    void mnuQuit_Click();

private:
    frmMainMenu& m_mainMenu;
    KelvaraState& m_state;
};
