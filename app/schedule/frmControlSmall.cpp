/*
 * Supplies the small reminder's measurements, state flags and overrides to frmControlBase, which
 * does the rest.
 */
#include "frmControlSmall.h"

#include "FormPlacement.h"
#include "KelvaraState.h"
#include "SoundPlayback.h"

frmControlSmall::frmControlSmall(KelvaraState& state, QTimer* tmrNext, QWidget* parent)
    : frmControlBase(state, tmrNext, {"frmControlSmall", 5070, 2520, 2352, 492, 25.5},
                     state.windows.SmallControlShowing, state.windows.ControlSmall, parent)
{
    // Must run from this constructor: during the base constructor placeWindow is still pure
    // virtual.
    Form_Load();
}

void frmControlSmall::stopAlert()
{
    StopSound(m_state.sound);
}

QString frmControlSmall::countdownPrefix() const
{
    // Fixed texts: the language file has no say in them.
    return m_state.flags.DemoMode ? QStringLiteral("Stretch in ") : QStringLiteral("Dismiss in ");
}

void frmControlSmall::placeWindow()
{
    // Read once per window, at loading; a later change of the setting does not move it.
    if (m_state.settings.StretchNowPos == 2)
        PlaceFormLowerRight(this);
    else
        CenterForm(this);
}
