/*
 * Keeps at most one next-break window in step with the ShowCountdown setting. Whether a window
 * counts as loaded is decided by the shared flag NextBreakShowing together with m_window, since a
 * window the user closed can still be held here. The message picture's name passes through the
 * same BreakWindowsState.
 */
#include "NextBreakWindow.h"

#include "KelvaraState.h"
#include "frmMainMenu.h"
#include "frmNextBreak.h"

void SetMessageImageFile(BreakWindowsState& windows, const QString& name)
{
    windows.MessageImageFile = name;
}

QString GetMessageImageFile(const BreakWindowsState& windows)
{
    return windows.MessageImageFile;
}

NextBreakWindow::NextBreakWindow(KelvaraState& state, std::function<void()> openKelvara)
    : m_state(state), m_openKelvara(std::move(openKelvara))
{
}

NextBreakWindow::~NextBreakWindow()
{
    unload();
}

void NextBreakWindow::RefreshNextBreakWindow(const QWidget* mainWindow)
{
    if (m_state.settings.ShowCountdown) {
        if (!m_state.windows.NextBreakShowing || !m_window) {
            // A window the user closed is released before a fresh one loads.
            m_window.reset();
            m_window = std::make_unique<frmNextBreak>(m_state, m_openKelvara);
        }
        // Kelvara's main window says itself whether it is in the tray.
        const auto* mainMenu = qobject_cast<const frmMainMenu*>(mainWindow);
        // The null test comes first because isMinimized() is called through the pointer.
        if (!mainWindow || (mainMenu ? mainMenu->isInTray() : mainWindow->isMinimized()))
            m_window->show();
        return;
    }
    if (m_state.windows.NextBreakShowing)
        unload();
}

frmNextBreak* NextBreakWindow::nextBreakWindow() const
{
    return m_state.windows.NextBreakShowing ? m_window.get() : nullptr;
}

void NextBreakWindow::unload()
{
    if (!m_window)
        return;
    // Destroying a widget sends no close event, so close() must come before the reset.
    m_window->close();
    m_window.reset();
}
