/*
 * Lets dialogs report to the user and save settings, with each box going through the context's
 * message object.
 */
#include "DialogContext.h"

#include "SettingsPersistence.h"

void ShowDialogMessage(DialogContext& context, QWidget* parent, QByteArrayView key)
{
    context.messages.show(parent,
                          {QMessageBox::Information, context.LangText("MessageBox"), context.LangText(key)});
}

bool SaveDialogSettings(DialogContext& context, QWidget* parent)
{
    if (SaveSettings(context.settingsContext))
        return true;
    // The store file's path replaces the lowest numbered place marker in the text, so each
    // translation needs one.
    context.messages.show(
        parent, {QMessageBox::Warning, context.LangText("MessageBox"),
                 context.LangText("ErrSaveSettings").arg(context.settingsContext.registry.storeFile())});
    return false;
}
