#pragma once

#include "QuestionDialog.h"

class LangTable;

// "Quit Kelvara": confirms the quit. The caller reads IsQuit and
// DontShowAgain after the modal show; a dialog closed by its frame leaves
// IsQuit True.
class frmQuit : public QuestionDialog
{
    Q_OBJECT
public:
    explicit frmQuit(const LangTable& lang, QWidget* parent = nullptr);

    bool IsQuit = true;
    bool DontShowAgain = false;

protected:
    void cmdOK_Click() override;
    void cmdCancel_Click() override;
};
