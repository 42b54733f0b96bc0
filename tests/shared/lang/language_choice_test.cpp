/*
 * Checks how a list of languages to try, most specific first, is derived from locale names, from
 * the locale environment variables and from the command line. The three tests build on each other:
 * one name expands to its region and language, the environment joins several such expansions, and
 * a command-line choice replaces the environment's list.
 */
#include "LanguageChoice.h"

#include <gtest/gtest.h>

TEST(LanguageChoiceTest, LocaleNamesFallBackFromRegionToLanguage)
{
    const struct
    {
        const char* locale;
        // The encoding and modifier are cut off first, so "de_AT.ISO-8859-15@euro" becomes "de_AT"
        // and then "de". Case is normalised, and a region may be digits, as in "es_419". A name of
        // any other shape gives an empty list, which keeps path parts such as "../" out of the
        // result.
        QStringList expected;
    } cases[] = {
        {"de_AT.UTF-8", {"de_AT", "de"}},
        {"de_AT.ISO-8859-15@euro", {"de_AT", "de"}},
        {"fr", {"fr"}},
        {"nl_BE@euro", {"nl_BE", "nl"}},
        {"es_419.UTF-8", {"es_419", "es"}},
        {"DE_at", {"de_AT", "de"}},
        {"C", {}},
        {"C.UTF-8", {}},
        {"POSIX", {}},
        {"", {}},
        {"../../x", {}},
        {"de/../../etc", {}},
        {"de_AT/..", {}},
        {"de_A.T", {}},
        {"d", {}},
        {"deutsch", {}},
        {"de_ATX", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageFallbacks(QString::fromLatin1(c.locale)), c.expected) << c.locale;
    // Overlong names must be refused too, both as a bare language and as a region after a valid
    // language.
    EXPECT_TRUE(LanguageFallbacks(QString(5000, QLatin1Char('a'))).isEmpty());
    EXPECT_TRUE(LanguageFallbacks(QStringLiteral("de_") + QString(5000, QLatin1Char('A'))).isEmpty());
}

TEST(LanguageChoiceTest, LanguageComesBeforeTheLocaleOfMessages)
{
    const struct
    {
        LocaleEnvironment env;
        // A language is listed once, at its first place: "de_CH:de" with de_DE gives de_CH, de,
        // de_DE, and the fallback "de" of the last is not repeated.
        QStringList expected;
    } cases[] = {
        // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
        {{"", "", "", "de_AT.UTF-8"}, {"de_AT", "de"}},
        {{"", "", "fr_FR.UTF-8", "de_AT.UTF-8"}, {"fr_FR", "fr"}},
        {{"", "nl_NL.UTF-8", "fr_FR.UTF-8", "de_AT.UTF-8"}, {"nl_NL", "nl"}},
        {{"sv:es_MX", "", "", "de_DE.UTF-8"}, {"sv", "es_MX", "es", "de_DE", "de"}},
        {{"de_CH:de", "", "", "de_DE.UTF-8"}, {"de_CH", "de", "de_DE"}},
        {{"en:de", "", "", "de_DE.UTF-8"}, {"en", "de", "de_DE"}},
        // A "C" session ignores LANGUAGE, as gettext does.
        {{"de", "C.UTF-8", "", "fr_FR.UTF-8"}, {}},
        {{"de", "", "", "POSIX"}, {}},
        {{"../../x:de", "", "", "x/../../etc"}, {"de"}},
        {{"", "", "", ""}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PreferredLanguages(c.env), c.expected)
            << c.env.language.toStdString() << " / " << c.env.lcAll.toStdString() << " / "
            << c.env.lcMessages.toStdString() << " / " << c.env.lang.toStdString();
}

TEST(LanguageChoiceTest, TheCommandLineForcesALanguage)
{
    // The environment's answer, de_DE then de, which shows through wherever the arguments force
    // nothing.
    const LocaleEnvironment german{"", "", "", "de_DE.UTF-8"};
    const struct
    {
        QStringList arguments;
        QStringList languages;
        bool forced;
        // True when a name was given but refused; the environment's languages then stay in use and
        // forced stays false.
        bool problem;
    } cases[] = {
        {{}, {"de_DE", "de"}, false, false},
        {{"-STARTUP"}, {"de_DE", "de"}, false, false},
        {{"--language=fr"}, {"fr"}, true, false},
        {{"--language", "nl_BE"}, {"nl_BE", "nl"}, true, false},
        {{"--LANGUAGE=es", "-STARTUP"}, {"es"}, true, false},
        {{"--language=fr", "--language=en"}, {"en"}, true, false},
        {{"--language=../../x"}, {"de_DE", "de"}, false, true},
        {{"--language=" + QString(300, QLatin1Char('x'))}, {"de_DE", "de"}, false, true},
        // A switch without its name at the end asks for nothing.
        {{"--language"}, {"de_DE", "de"}, false, false},
    };
    for (const auto& c : cases) {
        const LanguageRequest request = RequestedLanguages(c.arguments, german);
        EXPECT_EQ(request.languages, c.languages) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(request.forced, c.forced) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(!request.problem.isEmpty(), c.problem) << c.arguments.join(' ').toStdString();
        // The message must stay short even when the refused name is 300 characters long.
        EXPECT_LE(request.problem.size(), 100);
    }
}
