#pragma once

#include "LangTable.h"
#include "LanguageChoice.h"

#include <QString>
#include <QStringList>

// Translations live beside the plain language files, one folder per
// language under this one: lang/de/KELVARA.LNG, lang/de_AT/TALLY.LNG.
// lang/en holds a copy of the plain files as the build made them; a plain
// file that differs from its copy was replaced (by a distributor), and then
// it is read whatever the desktop's locale says.
inline constexpr char kLanguagesFolder[] = "lang";

// The file of a language: programFolder/lang/<language>/<fileName>. The
// language must be a language name (IsLanguageName).
QString LanguageFilePath(const QString& programFolder, const QString& language, const QString& fileName);

struct LanguageLoad
{
    // The language whose file was read; kDefaultLanguage for the plain file.
    QString language = QLatin1String(kDefaultLanguage);
    // One line each for what was asked for but could not be used, for the
    // program to write on stderr.
    QStringList problems;
};

// Fills the table from the language file of the first requested language
// found under lang/ (a request for the default language, or none found,
// means the plain file), completed by the plain file's lines for what the
// translation does not give. Without a forced language the plain file is
// read alone when it was replaced, or when lang/en does not hold its copy.
// A translation that cannot be read, is not a language file, holds no
// lines or is truncated (its last line has no line end) is passed over
// for the plain file, with a problem saying why.
LanguageLoad LoadLanguage(LangTable& table, const QString& programFolder, const QString& fileName,
                          const LanguageRequest& request);
