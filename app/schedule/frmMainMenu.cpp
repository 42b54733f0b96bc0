#include "frmMainMenu.h"

#include "Animation.h"
#include "ApplyLanguage.h"
#include "BreakRules.h"
#include "FormPlacement.h"
#include "KelvaraIcon.h"
#include "KelvaraState.h"
#include "MessageImages.h"
#include "MessagePicture.h"
#include "MusicList.h"
#include "NextBreakWindow.h"
#include "PopTickPlan.h"
#include "ProgramFolder.h"
#include "SettingsKey.h"
#include "SoundPlayback.h"
#include "StretchSequence.h"
#include "TranslatedFile.h"
#include "frmBirdSongs.h"
#include "frmControl.h"
#include "frmControlBase.h"
#include "frmControlSmall.h"
#include "frmDone.h"
#include "frmNextBreak.h"
#include "frmQuit.h"
#include "qpro32.h"
#include "tandem.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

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

frmMainMenu::frmMainMenu(KelvaraState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_animation{state.playback,
                                                   state.Stretches,
                                                   state.settings,
                                                   *this,
                                                   *state.clipDevice,
                                                   state.sound,
                                                   state.clock,
                                                   [&state](const char* key) { return state.LangText(key); },
                                                   {}}
{
    setObjectName(QStringLiteral("frmMainMenu"));
    // The window role tells kelvara's windows of the same title apart for
    // the window manager (and for whoever looks at them from outside).
    setWindowRole(objectName());
    setWindowTitle(QStringLiteral("Kelvara"));
    buildControls();
    m_nextBreak = std::make_unique<NextBreakWindow>(state, [this] { openKelvara(); });

    tmrPop.setObjectName(QStringLiteral("tmrPop"));
    // Armed for the start of a second, often a minute ahead: a coarse timer
    // could come seconds late.
    tmrPop.setTimerType(Qt::PreciseTimer);
    tmrIdle.setObjectName(QStringLiteral("tmrIdle"));
    tmrIdle.setInterval(5000);
    tmrStartSession.setObjectName(QStringLiteral("tmrStartSession"));
    tmrStartSession.setInterval(100);
    tmrNext.setObjectName(QStringLiteral("tmrNext"));
    tmrNext.setInterval(100);
    connect(&tmrStartSession, &QTimer::timeout, this, &frmMainMenu::tmrStartSession_Timer);
    connect(&tmrNext, &QTimer::timeout, this, &frmMainMenu::tmrNext_Timer);
    connect(&tmrPop, &QTimer::timeout, this, &frmMainMenu::tmrPop_Timer);

    connect(cmdQuit, &QPushButton::clicked, this, &frmMainMenu::cmdQuit_Click);
    connect(cmdDone, &QPushButton::clicked, this, &frmMainMenu::cmdDone_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmMainMenu::cmdNext_Click);
    connect(cmdPrev, &QPushButton::clicked, this, &frmMainMenu::cmdPrev_Click);
    connect(cmdOrder, &QPushButton::clicked, this, &frmMainMenu::cmdOrder_Click);

    // The clip area never keeps the focus: it passes it on to "End this Session".
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && (now == m_picAni || m_picAni->isAncestorOf(now)) && cmdDone->isVisible())
            cmdDone->setFocus();
    });
    connect(&tmrIdle, &QTimer::timeout, this, &frmMainMenu::tmrIdle_Timer);
    connect(cmdHelp, &QPushButton::clicked, this, &frmMainMenu::cmdHelp_Click);
    connect(cmdVozi, &QPushButton::clicked, this, &frmMainMenu::cmdVozi_Click);
    connectDialogs();

    Form_Load();
}

frmMainMenu::~frmMainMenu()
{
    disconnectDialogs();
    // The next-break window stores its place as it goes.
    m_nextBreak.reset();
}

void frmMainMenu::buildControls()
{
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = lblTitle->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);

    m_picAni = new QFrame(this);
    m_picAni->setObjectName(QStringLiteral("picAni"));
    m_picAni->setFixedSize(320, 240);
    m_picAni->setFrameShape(QFrame::StyledPanel);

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
    // The clip area keeps its place while a prompt replaces the clip or
    // between two stretches, so the instructions never jump.
    for (QWidget* area : {static_cast<QWidget*>(m_picAni), static_cast<QWidget*>(lblStanding)}) {
        QSizePolicy policy = area->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        area->setSizePolicy(policy);
    }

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

    auto* clipArea = new QGridLayout;
    clipArea->addWidget(m_picAni, 0, 0);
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
    tmrPop.setInterval(PopTickMs);
    lblTitle->setText(QString());
    CenterForm(this);
    StartActivityWatch();
    tmrIdle.start();
    if (m_state.flags.FrameMode) {
        lblFrame->setText(QString());
        lblFrame->show();
    }
    if (BirdSongsPresent(m_state.settings.BirdSongsDirectory))
        cmdOrder->show();
    SetMenuCaptions();
    // Loaded now; it shows once the window goes to the tray, as it is on
    // screen only while kelvara sleeps.
    if (m_state.settings.ShowCountdown)
        m_nextBreak->RefreshNextBreakWindow(this);
}

void frmMainMenu::QuitProgram()
{
    QuitRequested = true;
    AllowUnload = true;
    tmrStartSession.start();
}

void frmMainMenu::cmdQuit_Click()
{
    if (!m_inTray && m_state.settings.AskQuit) {
        PauseBreak();
        frmQuit question(m_state.lang, this);
        question.exec();
        ResumeBreak();
        m_state.settings.AskQuit = !question.DontShowAgain;
        SaveAskQuit(m_state.settingsContext);
        if (!question.IsQuit)
            return;
    }
    AllowUnload = true;
    StopSound(m_state.sound);
    unloadForm();
}

void frmMainMenu::cmdDone_Click()
{
    EndSession();
    sendToTray();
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
    if (OptionsRequested) {
        OptionsRequested = false;
        cmdOptions_Click();
    }
    Settings& settings = m_state.settings;
    if (IsInSession()) {
        // Back from the tray while the break ran hidden.
        if (settings.Sound == 2)
            PlayCurrentSong(m_state.sound);
    } else if (settings.SequenceCount > 0) {
        StartSession();
        ResetCurrentStretch(m_animation);
        int16_t index = 0;
        const QString clip = NextStretch(m_state.library, +1, index);
        m_state.schedule.StretchesShown = 0;
        ShowStretch(m_animation, index, clip);
        tmrNext.start();
        SetTrayTip();
        if (!m_inTray && settings.Sound == 2)
            PlayNextSong(m_state.sound);
    } else if (settings.ShowMessages && settings.SplashSequenceCount > 0) {
        // A break of one message picture alone.
        SetTrayTip();
        AdvanceImage(settings, m_state.programFolder);
        if (settings.CurrentImageSeq > 0) {
            QStringList names;
            const int n = ListMessageImages(m_state.programFolder, settings.BirdSongsDirectory, names);
            const int k = settings.SplashSequence[settings.CurrentImageSeq];
            if (k > 0 && k <= n) {
                SetMessageImageFile(m_state.windows, names.at(k - 1));
                ShowMessageImage();
                sendToTray();
            }
        }
    }
    m_startSessionGuard = false;
}

void frmMainMenu::ShowMessageImage()
{
    // A hint picture drawn in the language of the texts stands in for the
    // bundled one of the same name.
    const QString name = GetMessageImageFile(m_state.windows);
    ::ShowMessageImage(m_state.settings, TranslatedFileFolder(m_state.programFolder, m_state.language, name),
                       m_state.sound, name, m_state.windows.MessageImageSeconds, this);
}

void frmMainMenu::StartFirstBreak()
{
    StartSession();
    int16_t index = 0;
    const QString clip = NextStretch(m_state.library, +1, index);
    if (clip.isEmpty()) {
        ShowSelectPrompt(m_animation);
        return;
    }
    m_state.schedule.StretchesShown = 0;
    ShowStretch(m_animation, index, clip);
    if (m_state.settings.Sound == 2)
        PlayNextSong(m_state.sound);
    tmrNext.start();
}

void frmMainMenu::chime()
{
    if (m_state.soundDevice->waveOutGetNumDevs() > 0)
        PlaySoundFile(m_state.sound, InFolder(m_state.programFolder, QStringLiteral("done.wav")), false);
    else
        Beep();
}

void frmMainMenu::tmrNext_Timer()
{
    if (m_nextGuard)
        return;
    m_nextGuard = true;
    PlaybackState& playback = m_state.playback;
    if (playback.CurrentStretch == 0)
        playback.CurrentStretch = 1;
    const StretchRecord& stretch = m_state.Stretches[playback.CurrentStretch];
    const Settings& settings = m_state.settings;

    if (playback.StretchStartTime > 0) {
        const double now = PlatformTimer(m_state.clock);
        if (now - playback.StretchStartTime < 0) // midnight has passed
            playback.StretchStartTime = now - stretch.Duration;
        const double elapsed = now - playback.StretchStartTime;

        // The end of a stretch waits until the clip is back at its first frames.
        if (elapsed > stretch.Duration + PausedSeconds && PauseStartedAt == 0 &&
            AnimationPosition(m_animation) <= 4) {
            ScheduleState& schedule = m_state.schedule;
            schedule.StretchesShown = schedule.StretchesShown + 1;
            if (schedule.StretchesShown < settings.NumStretches) {
                if (cmdNext->isEnabled()) {
                    if (!m_inTray && settings.Sound == 1)
                        chime();
                    ResetCurrentStretch(m_animation);
                    int16_t index = 0;
                    const QString clip = NextStretch(m_state.library, +1, index);
                    if (!CSNull(clip))
                        ShowStretch(m_animation, index, clip);
                }
            } else {
                endOfBreak();
                m_nextGuard = false;
                return;
            }
        }

        const StretchRecord& shown = m_state.Stretches[qMax<int16_t>(playback.CurrentStretch, 1)];
        if (playback.CurrentStretch > 0 && (shown.PauseFrame1 >= 1 || shown.PauseFrame2 >= 1)) {
            if (PauseStartedAt > 0) {
                if (now - PauseStartedAt < 0)
                    PauseStartedAt = now - shown.PauseSeconds;
                if (now - PauseStartedAt > shown.PauseSeconds) {
                    PauseStartedAt = 0;
                    PausedSeconds = PausedSeconds + shown.PauseSeconds;
                    PauseDone = true;
                    ResumeAnimation(m_animation);
                }
            } else {
                const int32_t frame = AnimationPosition(m_animation);
                if (m_state.flags.FrameMode)
                    lblFrame->setText(QStringLiteral("Frame: %1").arg(frame));
                if (settings.UsePauses) {
                    const auto inWindow = [frame](int16_t pauseFrame) {
                        return pauseFrame >= 1 && pauseFrame <= frame && frame <= pauseFrame + 2;
                    };
                    if (!inWindow(shown.PauseFrame1) && !inWindow(shown.PauseFrame2)) {
                        PauseDone = false;
                    } else if (!PauseDone) {
                        PauseStartedAt = PlatformTimer(m_state.clock);
                        PauseAnimation(m_animation);
                    }
                }
            }
        }
    }
    m_nextGuard = false;
}

void frmMainMenu::endOfBreak()
{
    const Settings& settings = m_state.settings;
    if (!m_inTray) {
        if (settings.Sound == 2 && !CSNull(settings.SoundList[1].SoundFile)) {
            FadeOutSound(m_state.sound);
        } else {
            StopSound(m_state.sound);
            if (settings.Sound == 1)
                chime();
        }
    }
    EndSession();
    ResetCurrentStretch(m_animation);
    m_state.schedule.StretchesShown = 0;
    if (m_inTray) {
        Hibernate();
    } else {
        {
            frmDone done(m_state, this);
            done.exec();
        }
        ShowMessageImage();
        sendToTray();
    }
    tmrNext.stop();
}

void frmMainMenu::stepStretch(int step, QPushButton* clicked)
{
    tmrNext.stop();
    cmdNext->setEnabled(false);
    cmdPrev->setEnabled(false);
    int16_t index = 0;
    const QString clip = NextStretch(m_state.library, step, index);
    if (!CSNull(clip)) {
        ShowStretch(m_animation, index, clip);
        // A stretch chosen by hand counts towards the break like one that
        // followed by itself.
        m_state.schedule.StretchesShown = m_state.schedule.StretchesShown + 1;
    }
    tmrNext.start();
    cmdNext->setEnabled(true);
    cmdPrev->setEnabled(true);
    QCoreApplication::processEvents();
    if (clicked->isVisible())
        clicked->setFocus();
}

void frmMainMenu::cmdOrder_Click()
{
    // Only a running break is halted and started again: without a stretch
    // on show there is no clip to restart and no stretch to time, and the
    // break timer must not start counting stretches that are not there.
    const bool running = tmrNext.isActive();
    if (running) {
        StopAnimation(m_animation);
        tmrNext.stop();
    }
    ShowBirdSongs(m_state.dialogs, this);
    if (!running)
        return;
    // The current stretch starts its full duration again.
    m_state.playback.StretchStartTime = PlatformTimer(m_state.clock);
    PlayAnimation(m_animation);
    tmrNext.start();
}

void frmMainMenu::PauseBreak()
{
    if (m_state.settings.SequenceCount < 1)
        return;
    StopAnimation(m_animation);
    tmrNext.stop();
    StopSound(m_state.sound);
}

void frmMainMenu::ResumeBreak()
{
    if (m_state.settings.SequenceCount < 1)
        return;
    if (m_state.settings.Sound == 2)
        PlayCurrentSong(m_state.sound);
    // The current stretch starts its full duration again.
    m_state.playback.StretchStartTime = PlatformTimer(m_state.clock);
    PlayAnimation(m_animation);
    tmrNext.start();
}

void frmMainMenu::tmrPop_Timer()
{
    // Whatever the tick does, a timer it leaves running waits for the next
    // moment that matters.
    const auto rearm = qScopeGuard([this] { armPopTick(PopArmFrom::NextSecond); });
    BreakWindowsState& windows = m_state.windows;
    if (windows.ControlShowing || windows.DoneShowing)
        return;
    tmrNext.stop();

    ScheduleState& schedule = m_state.schedule;
    BreakTimerState& timer = m_state.timer;
    // The focus hand-back tick, a tenth of a second after Hibernate.
    if (timer.PopIntervalToRestore != 0) {
        tmrPop.setInterval(timer.PopIntervalToRestore);
        timer.PopIntervalToRestore = 0;
        if (schedule.PrevActiveWindow > 0) {
            fnShowWindow(schedule.PrevActiveWindow);
            schedule.PrevActiveWindow = 0;
        }
        return;
    }

    const BreakContext context = breakContextFrom(m_state.clock, m_state.settings.TimeToStretch);
    const auto setLastPopToNow = [&] {
        schedule.LastPopDay = static_cast<int16_t>(context.today);
        schedule.LastPopSeconds = context.now;
    };
    if (!m_inTray && !isMaximized() && isVisible()) {
        setLastPopToNow();
        const int32_t r = SecondsToNextBreak(schedule.LastPopDay, schedule.LastPopSeconds,
                                             timer.WaitMinutes * 60, timer.PlainIntervalNext, context);
        if (r > 0)
            SetTrayTipTime(RoundedMinutes(r));
        return;
    }
    if (schedule.LastPopDay <= 0 || schedule.LastPopSeconds <= 0 || timer.WaitMinutes <= 0)
        return;

    bool due = BreakIsDue(schedule.LastPopDay, schedule.LastPopSeconds, timer.WaitMinutes * 60,
                          timer.PlainIntervalNext, context);
    if (!due && m_state.flags.DemoMode) {
        timer.DemoTicks = timer.DemoTicks + 1;
        if (timer.DemoTicks >= 10)
            due = true;
    }

    if (due) {
        timer.DemoTicks = 0;
        tmrPop.stop();
        schedule.StretchAction = 0;
        // A window that is minimised or hidden is nobody's active window,
        // whatever the platform still reports.
        QWidget* active = QApplication::activeWindow();
        if (active && (active->isMinimized() || !active->isVisible()))
            active = nullptr;
        schedule.PrevActiveWindow = active ? TandemHandleOf(active) : 0;
        StopSound(m_state.sound);
        const Settings& settings = m_state.settings;
        if (settings.WarningSound) {
            if (m_state.soundDevice->waveOutGetNumDevs() > 0)
                PlaySoundFile(m_state.sound, InFolder(m_state.programFolder, QStringLiteral("stretch.wav")),
                              false);
            else
                Beep();
        }
        // Nobody used the keyboard or the mouse since the last reminder
        // appeared: nobody would see this one either.
        const bool skipped = reminderIsSkipped(settings.StretchNowPos, timer.LastActivity, timer.LastPopAt);
        if (skipped) {
            schedule.StretchAction = 7;
        } else {
            timer.LastPopAt = m_state.clock.now();
            showReminder();
        }

        const BreakContext answered = breakContextFrom(m_state.clock, settings.TimeToStretch);
        schedule.LastPopDay = static_cast<int16_t>(answered.today);
        schedule.LastPopSeconds = answered.now;
        timer.PlainIntervalNext = false;
        if (!skipped && settings.StretchNowPos != 6)
            m_state.statLog.LogAction(schedule.StretchAction);

        switch (schedule.StretchAction) {
        case 1:
            tmrPop.stop();
            EndSession();
            fnShowWindow(TandemHandleOf(this));
            break;
        case 3:
            timer.WaitMinutes = 1;
            timer.PlainIntervalNext = true;
            schedule.PrevActiveWindow = 0;
            tmrPop.start();
            SetNextBreakSpan(timer, 60, true);
            break;
        case 4:
            timer.WaitMinutes = settings.Interval >= 5 ? 5 : settings.Interval;
            SetNextBreakSpan(timer, timer.WaitMinutes * 60, true);
            timer.PlainIntervalNext = true;
            schedule.PrevActiveWindow = 0;
            tmrPop.start();
            break;
        case 6:
        case 7:
            timer.WaitMinutes = settings.Interval;
            schedule.PrevActiveWindow = 0;
            tmrPop.start();
            break;
        default:
            break;
        }
    }

    const BreakContext after = breakContextFrom(m_state.clock, m_state.settings.TimeToStretch);
    const int32_t r = SecondsToNextBreak(schedule.LastPopDay, schedule.LastPopSeconds, timer.WaitMinutes * 60,
                                         timer.PlainIntervalNext, after);
    if (r > 0)
        showTimeLeft(r);
}

void frmMainMenu::showReminder()
{
    const int16_t position = m_state.settings.StretchNowPos;
    if (position == 6) {
        showBalloonReminder();
        m_state.schedule.StretchAction = 6;
        return;
    }
    if (position == 1) {
        frmControl reminder(m_state, &tmrNext);
        reminder.exec();
    } else {
        frmControlSmall reminder(m_state, &tmrNext);
        reminder.exec();
    }
}

void frmMainMenu::showBalloonReminder()
{
    if (TrayIcon1)
        TrayIcon1->showBalloon(m_state.LangText("TimeToStretch"), m_state.LangText("TimeToStretchTitle"), 0,
                               15000);
}

void frmMainMenu::showTimeLeft(int32_t secondsLeft)
{
    SetTrayTipTime(RoundedMinutes(secondsLeft));
    if (m_state.windows.NextBreakShowing) {
        SetNextBreakSpan(m_state.timer, secondsLeft, false);
        if (frmNextBreak* countdown = m_nextBreak->nextBreakWindow())
            countdown->SetLabel(secondsLeft);
    }
}

void frmMainMenu::Hibernate()
{
    ResetCurrentStretch(m_animation);
    ResetStandingState(m_animation);
    ScheduleState& schedule = m_state.schedule;
    BreakTimerState& timer = m_state.timer;
    schedule.LastPopDay = static_cast<int16_t>(Today(m_state.clock));
    schedule.LastPopSeconds = SecondsOfDay(m_state.clock);
    timer.WaitMinutes = m_state.settings.Interval;
    tmrNext.stop();
    if (schedule.PrevActiveWindow < 1) {
        timer.PopIntervalToRestore = 0;
    } else {
        // The next tick, a tenth of a second later, hands the focus back.
        timer.PopIntervalToRestore = PopTickMs;
        tmrPop.setInterval(100);
    }
    tmrPop.start();
    SetTrayTipTime(
        NextBreakMinutes(breakContextFrom(m_state.clock, m_state.settings.TimeToStretch), timer.WaitMinutes));
    armPopTick(PopArmFrom::NextSecond);
}

void frmMainMenu::armPopTick(PopArmFrom from)
{
    if (!tmrPop.isActive())
        return;
    const QDateTime now = m_state.clock.now();
    m_popClockWatch.restart(now);
    const BreakTimerState& timer = m_state.timer;
    const BreakWindowsState& windows = m_state.windows;
    qint64 wait = PopTickMs;
    if (timer.PopIntervalToRestore != 0) {
        wait = tmrPop.interval(); // the focus hand-back tick comes first
    } else if (m_inTray && !m_state.flags.DemoMode && !windows.ControlShowing && !windows.DoneShowing) {
        // Asleep, the tick matters only when the break comes due or what
        // it shows changes. Demonstration mode counts the ticks themselves,
        // and a tick held back by a reminder or the end-of-break window
        // tries again a second later, as before.
        const ScheduleState& schedule = m_state.schedule;
        wait = MsToNextPopTick(now, {{schedule.LastPopDay, schedule.LastPopSeconds},
                                     timer.WaitMinutes,
                                     timer.PlainIntervalNext,
                                     m_state.settings.TimeToStretch,
                                     m_tipMinutes,
                                     windows.NextBreakShowing && m_nextBreak->nextBreakWindow() != nullptr,
                                     from == PopArmFrom::NextSecond});
    }
    tmrPop.start(static_cast<int>(std::clamp<qint64>(wait, 0, PopTickMaxSeconds * 1000)));
}

QWidget* frmMainMenu::picAni()
{
    return m_picAni;
}

bool frmMainMenu::Form_QueryUnload(UnloadMode mode)
{
    if (mode == AppWindows)
        return true;
    if (mode == FormControlMenu && !m_inTray) {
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
    // The break ends with the program, and a reminder still waiting closes
    // (which answers it as cancelled) rather than hold the end back.
    EndSession();
    for (QWidget* reminder : {m_state.windows.Control.data(), m_state.windows.ControlSmall.data()}) {
        if (reminder)
            reminder->close();
    }
    const QString previousClip = m_state.playback.PreviousClipFile;
    if (!previousClip.isEmpty()) {
        ResetCurrentStretch(m_animation);
        QFile::remove(previousClip);
    }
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

void frmMainMenu::openKelvara()
{
    const BreakWindowsState& windows = m_state.windows;
    if (windows.ControlShowing || windows.SmallControlShowing) {
        // A reminder closed in the meantime leaves nothing to answer.
        QWidget* loaded = windows.ControlShowing ? windows.Control : windows.ControlSmall;
        if (auto* reminder = qobject_cast<frmControlBase*>(loaded))
            reminder->cmdDelay_Click(1);
        return;
    }
    bringForward();
}

void frmMainMenu::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        // The window manager reports the window's state back late and out of
        // order: a hidden window it withdraws reads as restored. Only the
        // program's own changes and the user minimising the window on screen
        // count; a restore always comes from the program, which shows the
        // window again.
        if (isMinimized() && !m_inTray && (!event->spontaneous() || isVisible()))
            Form_ResizeToTray(HideAfterStateChange);
        else if (!isMinimized() && m_inTray && !event->spontaneous())
            Form_ResizeFromTray();
    }
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && cmdNext->isVisible() &&
        cmdNext->isEnabled())
        cmdNext->setFocus();
}

void frmMainMenu::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The program shows the window again (the tray, a begun reminder, a
    // second start of kelvara): it comes back from the tray. A window shown
    // minimised stays there.
    if (!event->spontaneous() && m_inTray && !isMinimized())
        Form_ResizeFromTray();
}

void frmMainMenu::sendToTray()
{
    if (m_inTray)
        return;
    Form_ResizeToTray(HideNow);
}

void frmMainMenu::Form_ResizeToTray(TrayHiding hiding)
{
    m_inTray = true;
    m_state.schedule.PrevWindowState = 1;
    StopSound(m_state.sound);
    if (!IsInSession())
        Hibernate();
    // Only the tray icon is left while kelvara sleeps. The window is hidden,
    // never iconified by the window manager, so nothing the window manager
    // does later can bring it back on its own. After a change of the
    // window's state it is hidden once that change is through (showing a
    // window minimised shows it after its state changed), unless it has
    // come back meanwhile.
    if (hiding == HideNow)
        hide();
    else
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_inTray)
                    hide();
            },
            Qt::QueuedConnection);
    m_nextBreak->RefreshNextBreakWindow(this);
}

void frmMainMenu::Form_ResizeFromTray()
{
    m_inTray = false;
    m_state.schedule.PrevWindowState = 0;
    tmrPop.stop();
    // Every return from the tray starts a break one tick later, or brings
    // back the break that ran hidden.
    tmrStartSession.start();
    if (frmNextBreak* countdown = m_nextBreak->nextBreakWindow(); countdown && countdown->isVisible())
        countdown->hide();
}

void frmMainMenu::setStandingText(const QString& text)
{
    lblStanding->setText(text);
}

void frmMainMenu::setStandingVisible(bool visible)
{
    lblStanding->setVisible(visible);
}

void frmMainMenu::setTitle(const QString& text)
{
    lblTitle->setText(text);
}

void frmMainMenu::setInfo(const QString& text)
{
    lblInfo->setText(text);
}

void frmMainMenu::setPrevEnabled(bool enabled)
{
    cmdPrev->setEnabled(enabled);
}

void frmMainMenu::setNextEnabled(bool enabled)
{
    cmdNext->setEnabled(enabled);
}

void frmMainMenu::Refresh()
{
    repaint();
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
