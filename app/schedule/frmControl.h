#pragma once

#include "frmControlBase.h"

// The large reminder, always centred; its countdown text comes from the
// language file.
class frmControl : public frmControlBase
{
    Q_OBJECT
public:
    // tmrNext: the main window's break timer, stopped while the reminder is
    // active (nullptr when there is none).
    frmControl(KelvaraState& state, QTimer* tmrNext, QWidget* parent = nullptr);

protected:
    void stopAlert() override;
    QString countdownPrefix() const override;
    void placeWindow() override;
};
