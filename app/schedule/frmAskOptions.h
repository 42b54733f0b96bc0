#pragma once

#include "QuestionDialog.h"

class LangTable;

// "View Options": asked once at an interactive start whether to open the
// options now. The caller reads ShowOptions and DontShowAgain.
class frmAskOptions : public QuestionDialog
{
    Q_OBJECT
public:
    explicit frmAskOptions(const LangTable& lang, QWidget* parent = nullptr);

    bool ShowOptions = false;
    bool DontShowAgain = false;

protected:
    void cmdOK_Click() override;
    void cmdCancel_Click() override;
};
