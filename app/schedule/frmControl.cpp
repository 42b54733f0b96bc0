/*
 * Supplies the large reminder's measurements, state flags and overrides to frmControlBase, which
 * runs the countdown and the answers.
 */
#include "frmControl.h"

#include "FormPlacement.h"
#include "KelvaraState.h"
#include "SoundPlayback.h"

frmControl::frmControl(KelvaraState& state, QTimer* tmrNext, QWidget* parent)
    : frmControlBase(state, tmrNext, {"frmControl", 7395, 3525, 2712, 732, 36.0},
                     state.windows.ControlShowing, state.windows.Control, parent)
{
    // Called here because a virtual call from the base constructor would not reach this class's
    // placeWindow.
    Form_Load();
}

void frmControl::stopAlert()
{
    PlaySoundFile(m_state.sound, QString(), false);
}

QString frmControl::countdownPrefix() const
{
    return m_state.LangText(m_state.flags.DemoMode ? "StretchIn" : "DismissIn") + QLatin1Char(' ');
}

void frmControl::placeWindow()
{
    CenterForm(this);
}
