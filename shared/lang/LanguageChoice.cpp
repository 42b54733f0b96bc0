/*
 * Turns the command line and the locale variables into an ordered list of languages to look for.
 * RequestedLanguages tries the forced name first and falls back to the desktop's preferences; both
 * routes pass through LanguageFallbacks, which lets through only names that IsLanguageName
 * accepts. The environment is read in fromProcess alone, so the other functions depend just on
 * their arguments.
 */
#include "LanguageChoice.h"

#include <QRegularExpression>

LocaleEnvironment LocaleEnvironment::fromProcess()
{
    LocaleEnvironment env;
    env.language = qEnvironmentVariable("LANGUAGE");
    env.lcAll = qEnvironmentVariable("LC_ALL");
    env.lcMessages = qEnvironmentVariable("LC_MESSAGES");
    env.lang = qEnvironmentVariable("LANG");
    return env;
}

bool IsLanguageName(QStringView name)
{
    // The longest form described is three letters, an underscore and three digits, hence the bound
    // of 7 below.
    static const QRegularExpression pattern(QStringLiteral("^[a-z]{2,3}(_([A-Z]{2}|[0-9]{3}))?$"));
    // Bounded before the pattern sees it: a locale variable can be long.
    return name.size() <= 7 && pattern.match(name.toString()).hasMatch();
}

QStringList LanguageFallbacks(QStringView localeName)
{
    // A locale name is language[_territory][.codeset][@modifier]; the
    // codeset and the modifier do not change the language.
    QStringView name = localeName;
    if (const qsizetype at = name.indexOf(QLatin1Char('@')); at >= 0)
        name = name.first(at);
    if (const qsizetype dot = name.indexOf(QLatin1Char('.')); dot >= 0)
        name = name.first(dot);
    const qsizetype underscore = name.indexOf(QLatin1Char('_'));
    const QString language = name.first(underscore < 0 ? name.size() : underscore).toString().toLower();
    QString full = language;
    if (underscore >= 0)
        full += QLatin1Char('_') + name.sliced(underscore + 1).toString().toUpper();
    // The whole name is judged, so a bad territory also costs the language: "de_Austria" gives an
    // empty list, not "de".
    if (!IsLanguageName(full))
        return {};
    if (full == language)
        return {language};
    return {full, language};
}

QStringList PreferredLanguages(const LocaleEnvironment& env)
{
    // A variable that is set but empty counts as not set, and the next one is asked.
    QString messages = env.lcAll;
    if (messages.isEmpty())
        messages = env.lcMessages;
    if (messages.isEmpty())
        messages = env.lang;
    // Without a dot indexOf gives -1, and left then returns the whole name; "C.UTF-8" is cut to
    // "C".
    const QStringView base = QStringView(messages).left(messages.indexOf(QLatin1Char('.')));
    const bool plainLocale = base == QLatin1String("C") || base == QLatin1String("POSIX");

    QStringList names;
    if (!plainLocale)
        names = env.language.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    names << messages;

    // The first place of a language counts. LANGUAGE "de_AT:de_CH" with LANG "de_DE.UTF-8" gives
    // de_AT, de, de_CH, de_DE.
    QStringList languages;
    for (const QString& name : std::as_const(names)) {
        for (const QString& language : LanguageFallbacks(name)) {
            if (!languages.contains(language))
                languages << language;
        }
    }
    return languages;
}

QString ForcedLanguage(const QStringList& arguments)
{
    static const QString option = QStringLiteral("--language");
    QString forced;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument.compare(option, Qt::CaseInsensitive) == 0) {
            // The next argument is taken as the name whatever it looks like, and is not examined
            // as an option itself. At the end of the list the option changes nothing.
            if (i + 1 < arguments.size())
                forced = arguments[++i];
        } else if (argument.startsWith(option + QLatin1Char('='), Qt::CaseInsensitive)) {
            // An empty name after "=" cancels a language given earlier.
            forced = argument.mid(option.size() + 1);
        }
    }
    return forced;
}

LanguageRequest RequestedLanguages(const QStringList& arguments, const LocaleEnvironment& env)
{
    LanguageRequest request;
    const QString forced = ForcedLanguage(arguments);
    if (!forced.isEmpty()) {
        request.languages = LanguageFallbacks(forced);
        if (!request.languages.isEmpty()) {
            request.forced = true;
            return request;
        }
        // Shown as given but bounded: the name may be anything.
        request.problem =
            QStringLiteral("\"%1\" is not a language name such as de or de_AT").arg(forced.left(40));
    }
    // Also reached after a rejected forced name; forced then stays false, so the request counts as
    // the desktop's own.
    request.languages = PreferredLanguages(env);
    return request;
}
