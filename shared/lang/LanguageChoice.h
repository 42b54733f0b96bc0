#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The locale variables that say which language the desktop speaks, as the
// process found them.
struct LocaleEnvironment
{
    QString language;   // LANGUAGE: a colon-separated list of preferences
    QString lcAll;      // LC_ALL: overrides the two below
    QString lcMessages; // LC_MESSAGES: the locale of messages
    QString lang;       // LANG: the locale of everything not set otherwise

    static LocaleEnvironment fromProcess();
};

// The language the windows are designed in; its texts are the plain
// language files in the program folder.
inline constexpr char kDefaultLanguage[] = "en";

// A language name as the language files' folders are named: two or three
// letters in lower case, optionally "_" and a region of two capitals or
// three digits ("de", "de_AT", "es_419"). Nothing else can name a folder,
// so no name read from the environment or the command line can leave the
// program folder.
bool IsLanguageName(QStringView name);

// The names to look for, most specific first, for one locale name such as
// "de_AT.UTF-8@euro": "de_AT", then "de". Case is normalised ("DE_at"
// gives "de_AT"). Empty for a name that is not a language ("C", "POSIX",
// "../../x", a name too long or with odd characters).
QStringList LanguageFallbacks(QStringView localeName);

// The languages the desktop asks for, best first, without repeats: the
// entries of LANGUAGE, then the locale of messages (LC_ALL, else
// LC_MESSAGES, else LANG), each followed by its fallbacks. As gettext
// does, LANGUAGE is ignored while the locale of messages is "C" or
// "POSIX", so such a session gets the default language.
QStringList PreferredLanguages(const LocaleEnvironment& env);

// The language asked for on the command line by "--language=NAME" or
// "--language NAME" (the option's name in any case); empty when none is
// given. The last one given counts.
QString ForcedLanguage(const QStringList& arguments);

// The languages a program should look for, best first.
struct LanguageRequest
{
    QStringList languages;
    // Asked for on the command line: tried even when the plain files were
    // replaced by a distributor.
    bool forced = false;
    // Why a language asked for on the command line was not taken; empty
    // otherwise.
    QString problem;
};

// A language forced by "--language" when it is a language name, else the
// desktop's preferred languages.
LanguageRequest RequestedLanguages(const QStringList& arguments, const LocaleEnvironment& env);
