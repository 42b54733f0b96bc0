#pragma once

#include "LangTable.h"

#include <QString>

// The text of a message key of the viewer's newer texts, or the designed
// English text when the language file has none (an older language file
// lacks them).
inline QString ViewerText(const LangTable& language, const char* key, const char* designed)
{
    const QString text = language.LangText(key);
    return text.isEmpty() ? QString::fromUtf8(designed) : text;
}
