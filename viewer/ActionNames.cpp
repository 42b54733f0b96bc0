/*
 * Looks up the action names by code, as text or as raw bytes, and formats counts for the labels.
 */
#include "ActionNames.h"

#include "LangTable.h"
#include "StatActions.h"

ActionNameTable LoadActionNames(const LangTable& table)
{
    ActionNameTable names;
    // A code without a language key keeps its empty entry, so that the index into the table stays
    // the action code.
    for (size_t code = 0; code < names.size(); ++code)
        if (const char* key = StatActionLanguageKey(static_cast<int16_t>(code)))
            names[code] = table.LangText(key);
    return names;
}

ActionNameBytes LoadActionNameBytes(const LangTable& table)
{
    ActionNameBytes names;
    for (size_t code = 0; code < names.size(); ++code)
        if (const char* key = StatActionLanguageKey(static_cast<int16_t>(code)))
            names[code] = table.LangTextBytes(key);
    return names;
}

QString CountCaption(int64_t count)
{
    // The blank stands where a minus sign would.
    if (count < 0)
        return QString::number(count);
    // 7 becomes " 7" and -7 stays "-7", so both take the same number of characters.
    return QLatin1Char(' ') + QString::number(count);
}
