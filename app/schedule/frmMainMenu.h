#pragma once

#include "AnimationContext.h"
#include "ClockJumpWatch.h"
#include "InputProbe.h"
#include "StretchView.h"
#include "TrayIcon.h"
#include "frmMenu.h"
#include "frmOptions.h"

#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

struct KelvaraState;
class QUrl;
class NextBreakWindow;
class QFrame;
class QLabel;
class QPushButton;

// Kelvara's main window: shows a break's stretches, and while kelvara
// sleeps it is minimised and hidden, its timers deciding when the next
// break is due.
class frmMainMenu : public QWidget, public StretchView
{
    Q_OBJECT
public:
    explicit frmMainMenu(KelvaraState& state, QWidget* parent = nullptr);
    ~frmMainMenu() override;

    // Controls, named as the rest of the program knows them.
    QLabel* lblTitle = nullptr;
    QFrame* m_picAni = nullptr; // the clip area, picAni()
    QLabel* lblStanding = nullptr;
    QLabel* lblInfo = nullptr;
    QLabel* lblFrame = nullptr;
    QPushButton* cmdPrev = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdDone = nullptr;
    QPushButton* cmdOptions = nullptr;
    QPushButton* cmdOrder = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdVozi = nullptr;
    QPushButton* cmdQuit = nullptr;

    QTimer tmrPop;
    QTimer tmrIdle;
    QTimer tmrStartSession;
    QTimer tmrNext;

    // Flags of the window; all False when it loads.
    bool QuitRequested = false;
    bool AllowUnload = false;
    bool InSession = false;
    bool OptionsRequested = false;
    // The pause bookkeeping of the stretch on show.
    double PauseStartedAt = 0; // platform timer when the running pause began; 0 none
    double PausedSeconds = 0;  // pause added to the stretch's duration
    bool PauseDone = false;    // the pause at the frames under the clip was held

    void StartSession() { InSession = true; }
    void EndSession() { InSession = false; }
    bool IsInSession() const override { return InSession; }
    void ClearHold() override
    {
        PauseStartedAt = 0;
        PausedSeconds = 0;
    }
    // The same as a click on "End this Session".
    void EndCurrentSession() { cmdDone_Click(); }

    // Asks the program to quit at the next tmrStartSession tick.
    void QuitProgram();
    // The quit itself: asks first when the window is on screen and the
    // question is switched on.
    void cmdQuit_Click();
    void cmdDone_Click();
    void cmdNext_Click() { stepStretch(+1, cmdNext); }
    void cmdPrev_Click() { stepStretch(-1, cmdPrev); }
    // The bird songs, over a halted break that starts its stretch again
    // once they are closed.
    void cmdOrder_Click();
    void tmrStartSession_Timer();
    void tmrNext_Timer();
    // Halts and restarts the running break around a modal dialog.
    void PauseBreak();
    void ResumeBreak();
    // Goes to sleep: the next break is due one interval from now.
    void Hibernate();
    // Decides, while kelvara sleeps, whether a break is due, and keeps the
    // tray tip and the countdown up to date. It runs at the moments that
    // matter (armPopTick), not every second.
    void tmrPop_Timer();
    // Arms a running tmrPop for the next moment at which its tick would
    // decide or show something new; a stopped tmrPop stays stopped. Called
    // after each tick, on going to sleep (both: from the next second on)
    // and whenever what the tick reads changes outside it (from now on).
    enum class PopArmFrom
    {
        Now,
        NextSecond,
    };
    void armPopTick(PopArmFrom from = PopArmFrom::Now);
    // Notices a change of the wall clock between two ticks; tests hand in
    // their own monotonic time.
    ClockJumpWatch& popClockWatch() { return m_popClockWatch; }
    // The first break of an interactive start.
    void StartFirstBreak();

    AnimationContext& animation() { return m_animation; }
    NextBreakWindow& nextBreak() { return *m_nextBreak; }
    // Shows the message picture the end of the break handed over.
    void ShowMessageImage();

    // The main window as the showing of a stretch sees it.
    QWidget* picAni() override;
    void setStandingText(const QString& text) override;
    void setStandingVisible(bool visible) override;
    void setTitle(const QString& text) override;
    void setInfo(const QString& text) override;
    void setPrevEnabled(bool enabled) override;
    void setNextEnabled(bool enabled) override;
    void Refresh() override;

    // Unload modes of the close request.
    enum UnloadMode
    {
        FormControlMenu = 0, // the user closed the window
        FormCode = 1,
        AppWindows = 2, // the desktop session ends
    };
    // Returns true when the window may unload.
    bool Form_QueryUnload(UnloadMode mode);
    // Ends the program: frees what the window holds and quits.
    void Form_Unload();
    // Brings the window forward.
    void bringForward();
    // What opening kelvara means (the tray, the next-break window, a second
    // start of kelvara): while a reminder waits, that reminder's "Begin
    // Stretch", so the answer is recorded and the break starts at once;
    // otherwise the window comes forward (and its return starts a break).
    void openKelvara();

    bool isUnloaded() const { return m_unloaded; }

    // Where the program has put its main window: in the tray (hidden while
    // kelvara sleeps or a break runs unseen) or on screen. The program alone
    // decides it; what the window manager later reports about the window's
    // state never moves it.
    bool isInTray() const { return m_inTray; }
    // Sends the main window to the tray: what minimising it means here.
    void sendToTray();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    // The resize handling, split by direction: into the tray, and back on
    // screen (the program showed the window again).
    enum TrayHiding
    {
        HideNow,
        HideAfterStateChange,
    };
    void Form_ResizeToTray(TrayHiding hiding);
    void Form_ResizeFromTray();
    void stepStretch(int step, QPushButton* clicked);
    // Shows the reminder the settings choose and waits for its answer in
    // StretchAction.
    void showReminder();
    // The reminder as a balloon at the tray icon.
    void showBalloonReminder();
    // The tray tip and the next-break window follow the time left.
    void showTimeLeft(int32_t secondsLeft);
    void chime();
    void endOfBreak();
    void buildControls();
    void unloadForm();

    KelvaraState& m_state;
    AnimationContext m_animation;
    std::unique_ptr<NextBreakWindow> m_nextBreak;
    bool m_startSessionGuard = false;
    bool m_nextGuard = false;
    bool m_unloaded = false;
    bool m_inTray = false;
    ClockJumpWatch m_popClockWatch;

    // Tray and activity
public:
    // Puts the icon into the tray; called once by start-up.
    void AddToTray();
    // The fixed tip "TrayTip", for a break on screen.
    void SetTrayTip();
    // The tip telling the minutes to the next break.
    void SetTrayTipTime(int32_t minutes);
    // Opens the options now, or when the main window next opens.
    void DisplayOptions();
    // The options button's handler: halts the break, shows the options
    // dialog, follows what changed, and resumes the break.
    void cmdOptions_Click();
    // The dialogs the options dialog opens with its buttons.
    OptionsSubDialogs OptionsOpeners;
    // The icon's events, by their numbers (TrayIcon::Event).
    void TrayIcon1_Event(int event);
    void cmdHelp_Click();
    void cmdVozi_Click();
    // Keyboard and mouse activity, the smart timer's shift and the
    // unanswered balloon, every 5 seconds.
    void tmrIdle_Timer();
    // The window of the tray menu (loaded with the main window).
    frmMenu* menuWindow() const { return m_menu.get(); }
    TrayIcon* trayIcon() const { return TrayIcon1.get(); }

    // Replace the desktop's tray icon and input probe (tests hand in fakes).
    // A new probe gives the start values of the activity watch again.
    void setTrayIcon(std::unique_ptr<TrayIcon> icon);
    void setInputProbe(std::unique_ptr<InputProbe> probe);
    // Opens a help file in the desktop's viewer; true when it could.
    std::function<bool(const QUrl&)> OpenHelpFile;

private:
    // Sets the tray's tip when it differs from the one shown.
    void showTrayTip(const QString& tip);
    // Start values of the activity watch, when the window loads.
    void StartActivityWatch();
    // The tray menu's captions from the language file, when the window loads.
    void SetMenuCaptions();
    void ShowHelpFile(const QString& baseName);
    // The options button and the calls of the dialogs back to this window.
    void connectDialogs();
    void disconnectDialogs();

    std::unique_ptr<TrayIcon> TrayIcon1;
    // The minutes the tip shows; none while it shows no time.
    std::optional<int32_t> m_tipMinutes;
    std::unique_ptr<frmMenu> m_menu;
    std::unique_ptr<InputProbe> m_inputProbe;
};
