/*
 * Builds the five titles in the fixed order of the columns, pairing each language key with its
 * English text.
 */
#include "ColumnTitles.h"

#include "ViewerText.h"

ColumnTitles LoadColumnTitles(const LangTable& language)
{
    return {ViewerText(language, "ColumnDate", "Date"), ViewerText(language, "ColumnTime", "Time"),
            ViewerText(language, "ColumnAction", "Action"), ViewerText(language, "ColumnUser", "User"),
            ViewerText(language, "ColumnMachine", "Machine")};
}
