#pragma once

#include <QString>

// The file dialog's filter of a language text in the common dialog form,
// pairs of a description and a pattern list separated by "|"
// ("Statistics (*.stt)|*.stt|All files (*.*)|*.*"), in Qt's form
// ("Statistics (*.stt);;All files (*)"). Patterns in a list are separated
// by ";"; "*.*", which means every file there, becomes "*". Parentheses
// that end a description and name its patterns are written the Qt way. An
// empty text, or one without a complete pair, gives no filter ("").
QString QtFileFilter(const QString& commonDialogFilter);
