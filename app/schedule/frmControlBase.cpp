#include "frmControlBase.h"

#include "ApplyLanguage.h"
#include "FixedDialogFrame.h"
#include "KelvaraState.h"
#include "Twips.h"
#include "tandem.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct Answer
{
    int index;
    const char* caption;
    const char* tip;
};

// In tab order: the left column from the top, then the right one.
constexpr std::array<Answer, 4> kAnswers{{
    {1, "&Begin Stretch", "Show the stretches now"},
    {6, "&Cancel this Stretch", "Show this screen again at the designated time"},
    {3, "Delay for &1 Minute", "Show this again in one minute"},
    {4, "Delay for &5 Minutes", "Show the screen again in five minutes"},
}};

QFont arial(double points, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

bool isSpaceKey(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_Space || key->text() == QLatin1String(" ");
}

} // namespace

frmControlBase::frmControlBase(KelvaraState& state, QTimer* tmrNext, const Design& design, bool& showingFlag,
                               QPointer<QWidget>& loadedWindow, QWidget* parent)
    : QDialog(parent), m_state(state), m_tmrNext(tmrNext), m_showing(showingFlag)
{
    setObjectName(QLatin1String(design.objectName));
    setWindowRole(objectName());
    setWindowTitle(QStringLiteral("Kelvara Control"));
    // Modal to itself alone: the timer tick that shows it still waits for the
    // answer, but the tray icon stays alive, so opening kelvara or its menu
    // from the tray acts at once instead of being held back.
    setWindowModality(Qt::WindowModal);
    buildControls(design);
    UseFixedDialogFrame(this);

    tmrCountdown.setObjectName(QStringLiteral("tmrCountdown"));
    tmrCountdown.setInterval(1000);
    connect(&tmrCountdown, &QTimer::timeout, this, &frmControlBase::tmrCountdown_Timer);

    m_showing = true;
    loadedWindow = this;
}

frmControlBase::~frmControlBase()
{
    m_showing = false;
}

void frmControlBase::buildControls(const Design& design)
{
    lblTimeToStretch = new QLabel(QStringLiteral("Time To Stretch!"), this);
    lblTimeToStretch->setObjectName(QStringLiteral("lblTimeToStretch"));
    lblTimeToStretch->setAlignment(Qt::AlignCenter);
    lblTimeToStretch->setFont(arial(design.titlePoints, true));

    auto* grid = new QGridLayout;
    const QSize buttonSize(TwipsToPixels(design.buttonWidth), TwipsToPixels(design.buttonHeight));
    for (size_t i = 0; i < kAnswers.size(); ++i) {
        auto* button = new QPushButton(QString::fromLatin1(kAnswers[i].caption), this);
        button->setObjectName(QStringLiteral("cmdDelay"));
        button->setProperty("index", kAnswers[i].index);
        button->setToolTip(QString::fromLatin1(kAnswers[i].tip));
        button->setFont(arial(12, false));
        button->setFixedSize(buttonSize);
        button->setAutoDefault(false);
        button->installEventFilter(this);
        const int index = kAnswers[i].index;
        connect(button, &QPushButton::clicked, this, [this, index] { cmdDelay_Click(index); });
        grid->addWidget(button, static_cast<int>(i % 2), static_cast<int>(i / 2));
        m_cmdDelay[i] = button;
    }
    for (size_t i = 1; i < m_cmdDelay.size(); ++i)
        setTabOrder(m_cmdDelay[i - 1], m_cmdDelay[i]);

    lblCountdown = new QLabel(this);
    lblCountdown->setObjectName(QStringLiteral("lblCountdown"));
    lblCountdown->setAlignment(Qt::AlignCenter);
    lblCountdown->setFont(arial(12, false));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTimeToStretch);
    layout->addLayout(grid);
    layout->addWidget(lblCountdown);
    layout->setAlignment(grid, Qt::AlignHCenter);
    setFixedSize(TwipsToPixels(design.clientWidth), TwipsToPixels(design.clientHeight));
    // The controls stand in their places before the window is first shown.
    layout->activate();
    installEventFilter(this);
    m_cmdDelay[0]->setFocus();
}

QPushButton* frmControlBase::cmdDelay(int index) const
{
    for (QPushButton* button : m_cmdDelay) {
        if (button->property("index").toInt() == index)
            return button;
    }
    return nullptr;
}

void frmControlBase::Form_Load()
{
    CountdownSeconds = m_state.flags.DemoMode ? 10 : 60;
    placeWindow();
    ApplyLanguage(m_state.lang, this);
}

bool frmControlBase::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QDialog::event(event);
}

void frmControlBase::Form_Activate()
{
    if (m_answered)
        return;
    CountdownElapsed = 0;
    SetCountdownLabel(CountdownSeconds);
    tmrCountdown.start();
    if (m_tmrNext)
        m_tmrNext->stop();
    fnShowWindow(TandemHandleOf(this));
}

void frmControlBase::tmrCountdown_Timer()
{
    ++CountdownElapsed;
    if (CountdownElapsed < CountdownSeconds) {
        SetCountdownLabel(CountdownSeconds - CountdownElapsed);
        return;
    }
    tmrCountdown.stop();
    cmdDelay_Click(m_state.flags.DemoMode ? 1 : 7);
}

void frmControlBase::SetCountdownLabel(int seconds)
{
    lblCountdown->setText(countdownPrefix() + QString::number(seconds));
}

void frmControlBase::cmdDelay_Click(int index)
{
    if (m_answered)
        return;
    m_answered = true;
    stopAlert();
    m_showing = false;
    tmrCountdown.stop();
    m_state.schedule.StretchAction = static_cast<int16_t>(index);
    done(index);
    fnShowWindow(m_state.schedule.PrevActiveWindow);
}

bool frmControlBase::eventFilter(QObject* watched, QEvent* event)
{
    // The window sees each key before its buttons: a space never presses
    // the focused button.
    if (isSpaceKey(event))
        return true;
    return QDialog::eventFilter(watched, event);
}

void frmControlBase::closeEvent(QCloseEvent* event)
{
    // Closed by the desktop (there is no close button) before any answer:
    // taken as a cancel, so that the next reminder still comes at its time.
    if (!m_answered)
        cmdDelay_Click(6);
    event->accept();
}

void frmControlBase::reject()
{
    // Escape is no answer; the window answers through its buttons only.
    if (m_answered)
        QDialog::reject();
}
