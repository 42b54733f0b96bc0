#include "frmMainMenu.h"

#include "ApplyLanguage.h"
#include "FormPlacement.h"
#include "KelvaraIcon.h"
#include "KelvaraState.h"
#include "SettingsKey.h"
#include "frmQuit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QString& tip)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(tip);
    button->setAutoDefault(false);
    return button;
}

} // namespace

frmMainMenu::frmMainMenu(KelvaraState& state, QWidget* parent) : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("frmMainMenu"));
    setWindowTitle(QStringLiteral("Kelvara"));
    buildControls();

    tmrPop.setObjectName(QStringLiteral("tmrPop"));
    tmrIdle.setObjectName(QStringLiteral("tmrIdle"));
    tmrIdle.setInterval(5000);
    tmrStartSession.setObjectName(QStringLiteral("tmrStartSession"));
    tmrStartSession.setInterval(100);
    tmrNext.setObjectName(QStringLiteral("tmrNext"));
    tmrNext.setInterval(100);
    connect(&tmrStartSession, &QTimer::timeout, this, &frmMainMenu::tmrStartSession_Timer);

    connect(cmdQuit, &QPushButton::clicked, this, &frmMainMenu::cmdQuit_Click);
    connect(cmdDone, &QPushButton::clicked, this, &frmMainMenu::cmdDone_Click);
    connect(&tmrIdle, &QTimer::timeout, this, &frmMainMenu::tmrIdle_Timer);
    connect(cmdHelp, &QPushButton::clicked, this, &frmMainMenu::cmdHelp_Click);
    connect(cmdVozi, &QPushButton::clicked, this, &frmMainMenu::cmdVozi_Click);

    Form_Load();
}

frmMainMenu::~frmMainMenu() = default;

void frmMainMenu::buildControls()
{
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = lblTitle->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);

    picAni = new QFrame(this);
    picAni->setObjectName(QStringLiteral("picAni"));
    picAni->setFixedSize(320, 240);
    picAni->setFrameShape(QFrame::StyledPanel);

    lblStanding = new QLabel(this);
    lblStanding->setObjectName(QStringLiteral("lblStanding"));
    lblStanding->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblStanding->setWordWrap(true);
    QFont promptFont = lblStanding->font();
    promptFont.setPointSizeF(promptFont.pointSizeF() * 1.4);
    promptFont.setBold(true);
    lblStanding->setFont(promptFont);
    lblStanding->setFixedSize(320, 240);
    lblStanding->hide();

    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblInfo->setMinimumWidth(320);
    QFont infoFont = lblInfo->font();
    infoFont.setPointSizeF(infoFont.pointSizeF() * 1.15);
    lblInfo->setFont(infoFont);

    lblFrame = new QLabel(QStringLiteral("Frame:"), this);
    lblFrame->setObjectName(QStringLiteral("lblFrame"));
    lblFrame->hide();

    cmdPrev = makeButton(this, "cmdPrev", QStringLiteral("<< &Previous Stretch"),
                         QStringLiteral("Start the last stretch in the sequence"));
    cmdNext = makeButton(this, "cmdNext", QStringLiteral("&Next Stretch >>"),
                         QStringLiteral("Start the next stretch in the sequence"));
    cmdDone = makeButton(this, "cmdDone", QStringLiteral("End this &Session"),
                         QStringLiteral("Put Kelvara in the background"));
    cmdOptions =
        makeButton(this, "cmdOptions", QStringLiteral("&Options"), QStringLiteral("Show available options"));
    cmdOrder = makeButton(this, "cmdOrder", QStringLiteral("&Bird Songs"), QString());
    cmdOrder->hide();
    cmdHelp = makeButton(this, "cmdHelp", QStringLiteral("&Help"),
                         QStringLiteral("Show instructions for each of the functions"));
    cmdVozi = makeButton(this, "cmdVozi", QStringLiteral("&Vozi Hints"),
                         QStringLiteral("Show ergonomic guidelines and workstation setup"));
    cmdQuit = makeButton(this, "cmdQuit", QStringLiteral("E&xit Kelvara"), QString());

    // The break run and the options dialog are not part of this build yet;
    // their buttons stay greyed until they are.
    for (QPushButton* b : {cmdPrev, cmdNext, cmdOptions})
        b->setEnabled(false);

    auto* clipArea = new QGridLayout;
    clipArea->addWidget(picAni, 0, 0);
    clipArea->addWidget(lblStanding, 0, 0);

    auto* stretchRow = new QHBoxLayout;
    stretchRow->addLayout(clipArea);
    stretchRow->addSpacing(12);
    stretchRow->addWidget(lblInfo, 1);

    auto* breakButtons = new QHBoxLayout;
    breakButtons->addWidget(cmdPrev);
    breakButtons->addWidget(cmdNext);
    breakButtons->addStretch();
    breakButtons->addWidget(lblFrame);
    breakButtons->addStretch();
    breakButtons->addWidget(cmdDone);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* programButtons = new QHBoxLayout;
    programButtons->addWidget(cmdOptions);
    programButtons->addWidget(cmdHelp);
    programButtons->addWidget(cmdVozi);
    programButtons->addWidget(cmdOrder);
    programButtons->addStretch();
    programButtons->addWidget(cmdQuit);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(lblTitle);
    layout->addLayout(stretchRow, 1);
    layout->addLayout(breakButtons);
    layout->addWidget(line);
    layout->addLayout(programButtons);
    resize(760, 400);
}

void frmMainMenu::Form_Load()
{
    ApplyLanguage(m_state.lang, this);
    setWindowIcon(KelvaraIcon(m_state.programFolder));
    tmrPop.setInterval(1000);
    lblTitle->setText(QString());
    CenterForm(this);
    StartActivityWatch();
    tmrIdle.start();
    if (m_state.flags.FrameMode) {
        lblFrame->setText(QString());
        lblFrame->show();
    }
    SetMenuCaptions();
}

void frmMainMenu::QuitProgram()
{
    QuitRequested = true;
    AllowUnload = true;
    tmrStartSession.start();
}

void frmMainMenu::cmdQuit_Click()
{
    if (!isMinimized() && m_state.settings.AskQuit) {
        frmQuit question(m_state.lang, this);
        question.exec();
        m_state.settings.AskQuit = !question.DontShowAgain;
        SaveAskQuit(m_state.settingsContext);
        if (!question.IsQuit)
            return;
    }
    AllowUnload = true;
    unloadForm();
}

void frmMainMenu::cmdDone_Click()
{
    EndSession();
    setWindowState((windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen)) | Qt::WindowMinimized);
}

void frmMainMenu::tmrStartSession_Timer()
{
    // Every enabling gives exactly one tick; a tick that arrives while one
    // runs inside a nested event loop returns at once.
    tmrStartSession.stop();
    if (m_startSessionGuard)
        return;
    m_startSessionGuard = true;
    if (QuitRequested) {
        m_startSessionGuard = false;
        cmdQuit_Click();
        return;
    }
    m_startSessionGuard = false;
}

bool frmMainMenu::Form_QueryUnload(UnloadMode mode)
{
    if (mode == AppWindows)
        return true;
    if (mode == FormControlMenu && !isMinimized()) {
        cmdDone_Click();
        return false;
    }
    if (!AllowUnload) {
        QuitProgram();
        return false;
    }
    return true;
}

void frmMainMenu::Form_Unload()
{
    m_unloaded = true;
    tmrPop.stop();
    tmrIdle.stop();
    tmrStartSession.stop();
    tmrNext.stop();
    if (TrayIcon1)
        TrayIcon1->remove();
    QCoreApplication::quit();
}

void frmMainMenu::unloadForm()
{
    if (m_unloaded)
        return;
    if (!Form_QueryUnload(FormCode))
        return;
    hide();
    Form_Unload();
}

void frmMainMenu::bringForward()
{
    if (m_unloaded)
        return;
    if (isMinimized() || isHidden())
        showNormal();
    raise();
    activateWindow();
}

void frmMainMenu::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
}

void frmMainMenu::Form_Resize()
{
    if (isMinimized()) {
        // Only the tray icon is left while kelvara sleeps.
        QMetaObject::invokeMethod(this, &QWidget::hide, Qt::QueuedConnection);
    }
    m_state.schedule.PrevWindowState = isMinimized() ? 1 : (isMaximized() ? 2 : 0);
}

void frmMainMenu::closeEvent(QCloseEvent* event)
{
    if (m_unloaded || Form_QueryUnload(FormControlMenu)) {
        event->accept();
        if (!m_unloaded)
            Form_Unload();
        return;
    }
    event->ignore();
}
