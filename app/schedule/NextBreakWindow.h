#pragma once

#include <QString>

#include <functional>
#include <memory>

struct BreakWindowsState;
struct KelvaraState;
class QWidget;
class frmNextBreak;

// Hands the name of the message picture to show next from the end of a
// break to the picture window.
void SetMessageImageFile(BreakWindowsState& windows, const QString& name);
QString GetMessageImageFile(const BreakWindowsState& windows);

// Owns the next-break window: loads, shows and unloads it as the setting
// ShowCountdown and the main window's state ask. The main window keeps one.
class NextBreakWindow
{
public:
    // openKelvara is handed to each next-break window it loads (a double
    // click on its picture opens kelvara).
    NextBreakWindow(KelvaraState& state, std::function<void()> openKelvara);
    ~NextBreakWindow();
    NextBreakWindow(const NextBreakWindow&) = delete;
    NextBreakWindow& operator=(const NextBreakWindow&) = delete;

    // With ShowCountdown on: loads the window when none is loaded and
    // shows it when mainWindow is in the tray (or minimised, or there is no
    // main window to speak of). With it off: unloads a loaded window, which
    // stores its position.
    void RefreshNextBreakWindow(const QWidget* mainWindow);

    // The loaded window, nullptr when none is loaded (never loaded, closed
    // by the user or unloaded).
    frmNextBreak* nextBreakWindow() const;

private:
    void unload();

    KelvaraState& m_state;
    std::function<void()> m_openKelvara;
    std::unique_ptr<frmNextBreak> m_window;
};
