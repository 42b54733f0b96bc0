#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>

struct KelvaraState;
class QLabel;
class QPushButton;

// The reminder that a break is due: "Time To Stretch!" with the four
// answers Begin (1), Cancel (6), Delay 1 minute (3) and Delay 5 minutes
// (4), and a countdown that answers by itself (7, or 1 in demonstration
// mode). Shown modally; the answer is left in StretchAction and the window
// hides itself. frmControl and frmControlSmall differ only in size, type,
// placement and the countdown text.
class frmControlBase : public QDialog
{
    Q_OBJECT
public:
    ~frmControlBase() override;

    QLabel* lblTimeToStretch = nullptr;
    QLabel* lblCountdown = nullptr;
    QTimer tmrCountdown;

    int16_t CountdownSeconds = 60;
    int16_t CountdownElapsed = 0;

    // The button of an answer (1, 3, 4 or 6), nullptr for another index.
    QPushButton* cmdDelay(int index) const;

    void cmdDelay_Click(int index);
    void tmrCountdown_Timer();
    void SetCountdownLabel(int seconds);

protected:
    // The design of one variant: client size and button size in twips,
    // the title's point size.
    struct Design
    {
        const char* objectName;
        int clientWidth;
        int clientHeight;
        int buttonWidth;
        int buttonHeight;
        double titlePoints;
    };
    frmControlBase(KelvaraState& state, QTimer* tmrNext, const Design& design, bool& showingFlag,
                   QPointer<QWidget>& loadedWindow, QWidget* parent);

    // Ends the break alert that may still sound.
    virtual void stopAlert() = 0;
    // The countdown text before the seconds.
    virtual QString countdownPrefix() const = 0;
    // Puts the window where it belongs; run once the window is built.
    virtual void placeWindow() = 0;
    // The second half of loading, which needs the variant's overrides.
    void Form_Load();

    KelvaraState& m_state;

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void buildControls(const Design& design);
    void Form_Activate();

    QTimer* m_tmrNext;
    // The button array cmdDelay in tab order: 1, 6, 3, 4.
    std::array<QPushButton*, 4> m_cmdDelay{};
    bool& m_showing;
    bool m_answered = false;
};
