#pragma once

#include "DialogMessages.h"
#include "LangTable.h"
#include "Settings.h"
#include "SettingsContext.h"
#include "SoundContext.h"
#include "StretchRecord.h"

#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

// What kelvara's dialogs read and change: the settings record with its
// store, the language texts, the stretch table, the sound output, and the
// few things of the main window a dialog reaches back to. The application
// object builds one; every test builds its own.
struct DialogContext
{
    SettingsContext& settingsContext;
    const LangTable& lang;
    StretchTable& Stretches;
    SoundContext& sound;
    DialogMessages& messages;
    // How long the message picture the last break ended with stayed (0 when
    // none was shown in this run).
    std::function<int16_t()> messageImageSeconds;
    // Closes the end-of-break window when it is open.
    std::function<void()> unloadDoneWindow;
    // The main window's notice that no stretches are selected.
    std::function<void()> showSelectPrompt;
    // The options dialog is loaded; asked for again meanwhile, it waits.
    bool OptionsOpen = false;

    Settings& settings() const { return settingsContext.settings; }
    const QString& programFolder() const { return settingsContext.programFolder; }
    QString LangText(QByteArrayView key) const { return lang.LangText(key); }
};

// Shows an information box titled with "MessageBox" and the text of key.
void ShowDialogMessage(DialogContext& context, QWidget* parent, QByteArrayView key);

// SaveSettings for a dialog's OK: when the store cannot be written, says so
// in a warning box and gives false; the record in memory keeps the values.
bool SaveDialogSettings(DialogContext& context, QWidget* parent);
