/*
 * Asks whether to quit and keeps the answer for the caller; Cancel records the tick box just as OK
 * does.
 */
#include "frmQuit.h"

#include "ApplyLanguage.h"
#include "FormPlacement.h"

frmQuit::frmQuit(const LangTable& lang, QWidget* parent)
    : QuestionDialog(QStringLiteral("frmQuit"), QStringLiteral("Quit Kelvara"), QStringLiteral("lblQuit"),
                     QStringLiteral("Quitting Kelvara means it will not pop-up for breaks."),
                     QStringLiteral("OK"), QStringLiteral("Cancel"), parent)
{
    ApplyLanguage(lang, this);
    // Sized only after the translated texts are in, and centred by that final size.
    adjustSize();
    CenterForm(this);
}

void frmQuit::cmdOK_Click()
{
    IsQuit = true;
    DontShowAgain = boxTicked();
}

void frmQuit::cmdCancel_Click()
{
    IsQuit = false;
    DontShowAgain = boxTicked();
}
