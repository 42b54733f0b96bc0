// The options dialog as the main window opens it, and the calls the
// dialogs make back to the main window.

#include "Animation.h"
#include "BreakRules.h"
#include "KelvaraState.h"
#include "NextBreakWindow.h"
#include "StretchSequence.h"
#include "frmDone.h"
#include "frmMainMenu.h"
#include "frmOptions.h"
#include "frmSelect.h"
#include "frmSelectSplash.h"
#include "frmSounds.h"
#include "qpro32.h"

#include <QPushButton>

void frmMainMenu::cmdOptions_Click()
{
    // One options dialog at a time: a request that arrives while it is on
    // screen (a start tick while it waits modally) has it already.
    if (m_state.dialogs.OptionsOpen)
        return;
    Settings& settings = m_state.settings;
    const int16_t sequenceBefore = settings.SequenceCount;
    const bool countdownBefore = settings.ShowCountdown;
    PauseBreak();
    const int16_t intervalBefore = settings.Interval;
    {
        frmOptions options(m_state.dialogs, OptionsOpeners, this);
        options.exec();
    }
    if (settings.Interval != intervalBefore)
        SetNextBreakSpan(m_state.timer, settings.Interval * 60, true);
    if (settings.ShowCountdown != countdownBefore)
        m_nextBreak->RefreshNextBreakWindow(this);
    // Stretches chosen while none were: the first one comes on screen.
    if (sequenceBefore == 0 && settings.SequenceCount > 0) {
        int16_t index = 0;
        const QString clip = NextStretch(m_state.library, +1, index);
        if (!CSNull(clip)) {
            m_state.schedule.StretchesShown = 0;
            ShowStretch(m_animation, index, clip);
            cmdPrev->setEnabled(true);
            cmdNext->setEnabled(true);
        }
    }
    ResumeBreak();
    if (settings.SequenceCount == 0)
        ShowSelectPrompt(m_animation);
    // The break times, the interval or the countdown may have changed.
    armPopTick();
}

void frmMainMenu::connectDialogs()
{
    connect(cmdOptions, &QPushButton::clicked, this, &frmMainMenu::cmdOptions_Click);
    DialogContext& dialogs = m_state.dialogs;
    OptionsOpeners.stretches = [&dialogs](QWidget* parent) { ShowStretchSelection(dialogs, parent); };
    OptionsOpeners.messages = [&dialogs](QWidget* parent) { ShowMessageSelection(dialogs, parent); };
    OptionsOpeners.music = [&dialogs](QWidget* parent) { ShowMusicSelection(dialogs, parent); };
    dialogs.showSelectPrompt = [this] { ShowSelectPrompt(m_animation); };
    dialogs.unloadDoneWindow = [this] {
        if (!m_state.windows.DoneShowing)
            return;
        // The order it chose the picture from has changed: no picture
        // follows this break.
        if (auto* done = findChild<frmDone*>(QString(), Qt::FindDirectChildrenOnly))
            done->Unload();
    };
}

void frmMainMenu::disconnectDialogs()
{
    // The state outlives the window in tests; nothing may call back into it.
    m_state.dialogs.showSelectPrompt = {};
    m_state.dialogs.unloadDoneWindow = {};
}
