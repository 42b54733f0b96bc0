#pragma once

#include "frmControlBase.h"

// The small reminder, near the lower right corner of the screen when
// StretchNowPos is 2, centred otherwise; its countdown text is fixed.
class frmControlSmall : public frmControlBase
{
    Q_OBJECT
public:
    frmControlSmall(KelvaraState& state, QTimer* tmrNext, QWidget* parent = nullptr);

protected:
    void stopAlert() override;
    QString countdownPrefix() const override;
    void placeWindow() override;
};
