/*
 * Checks which language LoadLanguage picks, what it puts in the table and which problems it
 * reports. Each case starts from a program folder with a plain file, a copy of it under lang/en
 * and a German translation, and passes a list of wanted languages and a forced flag. The list is
 * tried in order, with the plain file as the fallback. A plain file that differs from its copy
 * counts as replaced and beats a language that is not forced.
 */
#include "LanguageFileFormat.h"
#include "LoadLanguage.h"
#include "TestFolders.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QByteArray kEnglish = "Minutes,,minutes.\r\nMessageBox,,Kelvara\r\nfrmQuit,cmdOK,OK\r\n";
// MessageBox is left out so that the tests can see where its text is taken from.
const QByteArray kGerman = "Minutes,,Minuten.\r\nfrmQuit,cmdOK,Ja\r\n";

class LoadLanguageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The program folder lies one level below the temporary root, so that files can be planted
        // outside it and still be removed with the root.
        m_folder = m_root.filePath("program");
        writeLanguage("KELVARA.LNG", kEnglish);
        writeLanguage("lang/en/KELVARA.LNG", kEnglish);
        writeLanguage("lang/de/KELVARA.LNG", kGerman);
        m_table.addLines("Old,,stale\r\n");
    }
    void writeLanguage(const QString& name, const QByteArray& body) { write(name, EncodeLanguageFile(body)); }
    void write(const QString& name, const QByteArray& bytes)
    {
        // No test makes the folders such as lang/de itself, so WriteFileBytes has to.
        ASSERT_TRUE(WriteFileBytes(QDir(m_folder).filePath(name), bytes));
    }
    LanguageLoad load(const QStringList& languages, bool forced = false)
    {
        return LoadLanguage(m_table, m_folder, QStringLiteral("KELVARA.LNG"), {languages, forced, {}});
    }

    QTemporaryDir m_root;
    QString m_folder;
    LangTable m_table;
};

} // namespace

TEST_F(LoadLanguageTest, TheFirstLanguageWithAFileIsReadAndCompletedByTheDefault)
{
    const LanguageLoad result = load({"sv", "de_AT", "de"});
    EXPECT_EQ(result.language, QStringLiteral("de"));
    EXPECT_TRUE(result.problems.isEmpty());
    EXPECT_EQ(m_table.LangText("Minutes"), QStringLiteral("Minuten."));
    EXPECT_EQ(m_table.LangText("MessageBox"), QStringLiteral("Kelvara"));
    EXPECT_EQ(m_table.LangText("Old"), QString());
}

TEST_F(LoadLanguageTest, ARegionalFileWinsOverItsLanguage)
{
    writeLanguage("lang/de_AT/KELVARA.LNG", "Minutes,,Minuten (AT).\r\n");
    EXPECT_EQ(load({"de_AT", "de"}).language, QStringLiteral("de_AT"));
    EXPECT_EQ(m_table.LangText("Minutes"), QStringLiteral("Minuten (AT)."));
}

TEST_F(LoadLanguageTest, TheDefaultLanguageOrNoFileMeansThePlainFile)
{
    // en ends the search before de is reached, en_GB falls through to en, and an unforced list
    // without a file is no problem to report.
    const QStringList requests[] = {{}, {"en", "de"}, {"en_GB", "en", "de"}, {"sv", "fr"}};
    for (const QStringList& languages : requests) {
        const LanguageLoad result = load(languages);
        EXPECT_EQ(result.language, QStringLiteral("en")) << languages.join(':').toStdString();
        EXPECT_TRUE(result.problems.isEmpty()) << languages.join(':').toStdString();
        EXPECT_EQ(m_table.LangText("Minutes"), QStringLiteral("minutes."))
            << languages.join(':').toStdString();
    }
}

TEST_F(LoadLanguageTest, AReplacedPlainFileWinsOverTheLocaleButNotOverTheCommandLine)
{
    writeLanguage("KELVARA.LNG", "Minutes,,mins (ours).\r\n");
    EXPECT_EQ(load({"de"}).language, QStringLiteral("en"));
    EXPECT_EQ(m_table.LangText("Minutes"), QStringLiteral("mins (ours)."));

    // Forced, de wins, but what it lacks comes from the replaced plain file and not from the copy
    // in lang/en, so MessageBox ends up empty.
    EXPECT_EQ(load({"de"}, true).language, QStringLiteral("de"));
    EXPECT_EQ(m_table.LangText("Minutes"), QStringLiteral("Minuten."));
    // The distributor's texts fill what the translation lacks.
    EXPECT_EQ(m_table.LangText("MessageBox"), QString());
}

TEST_F(LoadLanguageTest, WithoutTheCopyOfThePlainFileThePlainFileIsRead)
{
    // Without the copy nothing shows that the plain file is the delivered one, so the locale's de
    // is not used.
    ASSERT_TRUE(QFile::remove(QDir(m_folder).filePath("lang/en/KELVARA.LNG")));
    EXPECT_EQ(load({"de"}).language, QStringLiteral("en"));
    EXPECT_EQ(m_table.LangText("Minutes"), QStringLiteral("minutes."));
}

TEST_F(LoadLanguageTest, AnUnusableTranslationGivesThePlainFileAndOneLineSayingWhy)
{
    QByteArray fullGerman = EncodeLanguageFile(kGerman);
    // Cut three bytes short, the file still begins like a language file, so the reason is
    // truncation. Two bytes are too few for that, and a note without commas can be read but gives
    // no entry.
    const struct
    {
        const char* what;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"cut in its last line", fullGerman.left(fullGerman.size() - 3), "is truncated"},
        {"plain text", kGerman, "is not a language file"},
        {"two bytes", fullGerman.left(2), "is not a language file"},
        {"empty", {}, "is not a language file"},
        {"no lines", EncodeLanguageFile("just a note\r\n"), "holds no texts"},
    };
    for (const auto& c : cases) {
        write("lang/de/KELVARA.LNG", c.bytes);
        // The outcome is the same whether or not the language is forced, and de_AT, which has no
        // file, adds no second problem.
        for (const bool forced : {false, true}) {
            const LanguageLoad result = load({"de_AT", "de"}, forced);
            EXPECT_EQ(result.language, QStringLiteral("en")) << c.what;
            ASSERT_EQ(result.problems.size(), 1) << c.what;
            EXPECT_EQ(
                result.problems[0],
                QStringLiteral("lang/de/KELVARA.LNG %1; using KELVARA.LNG").arg(QLatin1String(c.reason)))
                << c.what;
            EXPECT_EQ(m_table.LangText("Minutes"), QStringLiteral("minutes.")) << c.what;
        }
    }
}

TEST_F(LoadLanguageTest, NamesThatAreNotLanguagesNeverReachOutsideTheProgramFolder)
{
    // A translation that a path built from the name would find.
    ASSERT_TRUE(WriteFileBytes(m_root.filePath("x/KELVARA.LNG"), EncodeLanguageFile(kGerman)));
    ASSERT_TRUE(WriteFileBytes(m_root.filePath("KELVARA.LNG"), EncodeLanguageFile(kGerman)));
    // Taken as folders under program/lang, ../../x and de/../../../x would lead to x in the root
    // and ../.. to the root itself, where the German files lie.
    const QStringList requests[] = {{"../../x"}, {".."}, {"../.."}, {"/tmp"}, {"de/../../../x"}};
    for (const QStringList& languages : requests) {
        for (const bool forced : {false, true}) {
            EXPECT_EQ(load(languages, forced).language, QStringLiteral("en")) << languages[0].toStdString();
            EXPECT_EQ(m_table.LangText("Minutes"), QStringLiteral("minutes.")) << languages[0].toStdString();
        }
    }
}

TEST_F(LoadLanguageTest, AForcedLanguageWithoutFilesIsReported)
{
    const LanguageLoad result = load({"sv"}, true);
    EXPECT_EQ(result.language, QStringLiteral("en"));
    EXPECT_EQ(result.problems, QStringList{"no KELVARA.LNG for the language sv; using KELVARA.LNG"});
    EXPECT_EQ(m_table.LangText("Minutes"), QStringLiteral("minutes."));
    // en is the default itself, so nothing is reported even when it is forced and en_GB has no
    // file.
    EXPECT_TRUE(load({"en_GB", "en"}, true).problems.isEmpty());
}
