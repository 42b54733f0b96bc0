/*
 * Builds the tray icon's menu and passes each chosen entry on to the main window, which does the
 * work. A click on an entry arrives through the event loop, while TrayIcon1_Event calls
 * mnuOpen_Click directly, so that path runs at once.
 */
#include "frmMenu.h"

#include "KelvaraState.h"
#include "frmMainMenu.h"
#include "tandem.h"

#include <QAction>
#include <QMenu>

namespace {

// The order of the calls is the order in the pop-up. The captions given here stand until
// SetMenuCaptions puts the translated ones over them.
QAction* addEntry(QMenu* menu, const char* name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    return action;
}

} // namespace

frmMenu::frmMenu(frmMainMenu& mainMenu, KelvaraState& state) : m_mainMenu(mainMenu), m_state(state)
{
    setObjectName(QStringLiteral("frmMenu"));
    mnuFile = new QMenu(QStringLiteral("File"), this);
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuOpen = addEntry(mnuFile, "mnuOpen", QStringLiteral("Open &Kelvara"));
    mnuOptions = addEntry(mnuFile, "mnuOptions", QStringLiteral("&Options"));
    dash = mnuFile->addSeparator();
    dash->setObjectName(QStringLiteral("dash"));
    mnuEndSession = addEntry(mnuFile, "mnuEndSession", QStringLiteral("End &this Session"));
    mnuQuit = addEntry(mnuFile, "mnuQuit", QStringLiteral("&Exit Kelvara"));

    // Queued, so that the menu has closed before a window comes forward or
    // the program starts to quit.
    connect(mnuOpen, &QAction::triggered, this, &frmMenu::mnuOpen_Click, Qt::QueuedConnection);
    connect(mnuOptions, &QAction::triggered, this, &frmMenu::mnuOptions_Click, Qt::QueuedConnection);
    connect(mnuEndSession, &QAction::triggered, this, &frmMenu::mnuEndSession_Click, Qt::QueuedConnection);
    connect(mnuQuit, &QAction::triggered, this, &frmMenu::mnuQuit_Click, Qt::QueuedConnection);
}

frmMenu::~frmMenu() = default;

void frmMenu::mnuOpen_Click()
{
    m_mainMenu.openKelvara();
}

// DisplayOptions goes first: when it cannot open the dialog now, it leaves OptionsRequested set
// before openKelvara runs. When it can, the modal dialog has closed before the window is brought
// forward.
void frmMenu::mnuOptions_Click()
{
    m_mainMenu.DisplayOptions();
    mnuOpen_Click();
}

void frmMenu::mnuEndSession_Click()
{
    m_mainMenu.EndCurrentSession();
}

void frmMenu::mnuQuit_Click()
{
    m_mainMenu.QuitProgram();
}
