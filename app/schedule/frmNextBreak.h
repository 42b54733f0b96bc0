#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

struct KelvaraState;
class QLabel;
class QProgressBar;

// The small countdown to the next break, on screen while kelvara sleeps in
// the tray: the time left and a bar that fills up as the break approaches.
// It reopens where the user last closed it.
class frmNextBreak : public QWidget
{
    Q_OBJECT
public:
    // openKelvara runs on a double click of the picture: it opens the main
    // window, which starts a break.
    frmNextBreak(KelvaraState& state, std::function<void()> openKelvara, QWidget* parent = nullptr);
    ~frmNextBreak() override;

    QLabel* lblNext = nullptr;
    QProgressBar* progressNext = nullptr;
    QLabel* imgStretch = nullptr;

    QString NextPrefix;

    // Shows the seconds left until the next break.
    void SetLabel(int32_t seconds);
    // Stores where the window stands and marks it unloaded; run once,
    // however the window goes (its close box or RefreshNextBreakWindow).
    void Form_QueryUnload();
    void imgStretch_DblClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void Form_Load();

    KelvaraState& m_state;
    std::function<void()> m_openKelvara;
    bool m_unloaded = false;
};
