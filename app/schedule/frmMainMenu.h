#pragma once

#include <QTimer>
#include <QWidget>

struct KelvaraState;
class QFrame;
class QLabel;
class QPushButton;

// Kelvara's main window: shows a break's stretches, and while kelvara
// sleeps it is minimised and hidden, its timers deciding when the next
// break is due.
class frmMainMenu : public QWidget
{
    Q_OBJECT
public:
    explicit frmMainMenu(KelvaraState& state, QWidget* parent = nullptr);
    ~frmMainMenu() override;

    // Controls, named as the rest of the program knows them.
    QLabel* lblTitle = nullptr;
    QFrame* picAni = nullptr;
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

    // Flags of the window; both False when it loads.
    bool QuitRequested = false;
    bool AllowUnload = false;
    bool InSession = false;

    void StartSession() { InSession = true; }
    void EndSession() { InSession = false; }
    bool IsInSession() const { return InSession; }
    // The same as a click on "End this Session".
    void EndCurrentSession() { cmdDone_Click(); }

    // Asks the program to quit at the next tmrStartSession tick.
    void QuitProgram();
    // The quit itself: asks first when the window is on screen and the
    // question is switched on.
    void cmdQuit_Click();
    void cmdDone_Click();
    void tmrStartSession_Timer();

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
    // Brings the window forward, as a second start of kelvara asks.
    void bringForward();

    bool isUnloaded() const { return m_unloaded; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void Form_Resize();
    void buildControls();
    void unloadForm();

    KelvaraState& m_state;
    bool m_startSessionGuard = false;
    bool m_unloaded = false;
};
