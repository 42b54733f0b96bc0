/*
 * Puts a yes/no question through QuestionDialog and keeps the result in two public fields; both
 * answers record the tick box.
 */
#include "frmAskOptions.h"

#include "ApplyLanguage.h"
#include "FormPlacement.h"

frmAskOptions::frmAskOptions(const LangTable& lang, QWidget* parent)
    : QuestionDialog(QStringLiteral("frmAskOptions"), QStringLiteral("View Options"),
                     QStringLiteral("lblAskOptions"),
                     QStringLiteral("Would you like to view the program options now?"), QStringLiteral("Yes"),
                     QStringLiteral("No"), parent)
{
    // Texts first, then size, then position: each step depends on the one before.
    ApplyLanguage(lang, this);
    adjustSize();
    CenterForm(this);
}

void frmAskOptions::cmdOK_Click()
{
    ShowOptions = true;
    DontShowAgain = boxTicked();
}

void frmAskOptions::cmdCancel_Click()
{
    ShowOptions = false;
    DontShowAgain = boxTicked();
}
