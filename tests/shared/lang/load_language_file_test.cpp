/*
 * Exercises LoadLanguageFile from encoded bytes on disk to the entries of a LangTable. The fixture
 * gives each case a temporary folder and a table that already holds an entry, so that a load which
 * does nothing cannot pass for one that empties the table. Two further groups use no fixture: one
 * loads the built language files and looks up known keys, the other checks the text sources line
 * by line.
 */
#include "LanguageFileFormat.h"
#include "LoadLanguageFile.h"
#include "PlantedFiles.h"
#include "TestFolders.h"
#include "qpro32.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

const QByteArray kBody = "Msg,,Hello\r\nfrmQuit,cmdOK,&Yes\r\n";

class LoadLanguageFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every case starts from a table filled before, which a failed load
        // must empty.
        m_table.addLines("Old,,stale\r\n");
    }
    void write(const QByteArray& bytes) { ASSERT_TRUE(WriteFileBytes(m_dir.filePath("KELVARA.LNG"), bytes)); }
    void load() { LoadLanguageFile(m_table, m_dir.path(), QStringLiteral("KELVARA.LNG")); }

    QTemporaryDir m_dir;
    LangTable m_table;
};

} // namespace

TEST_F(LoadLanguageFileTest, ReadsAScrambledFileFromTheProgramFolder)
{
    write(EncodeLanguageFile(kBody));
    load();
    EXPECT_EQ(m_table.LangCount(), 2);
    EXPECT_EQ(m_table.LangText("msg"), QStringLiteral("Hello"));
    EXPECT_EQ(m_table.LangText("Old"), QString());
}

TEST_F(LoadLanguageFileTest, UnusableFilesLeaveAnEmptyTable)
{
    // Marker and body are those of a good file; only the password differs.
    QByteArray otherPassword = QByteArray(kLanguageMarker) + kBody;
    Encrypt2(otherPassword, "not the password");
    // In the last case one flipped bit in the first encoded byte is enough to make the file
    // unusable, though the rest is intact.
    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"shorter than the marker", EncodeLanguageFile({}).left(2)},
        {"not scrambled", QByteArray(kLanguageMarker) + kBody},
        {"scrambled with another password", otherPassword},
        {"damaged marker",
         QByteArray(1, char(EncodeLanguageFile(kBody)[0] ^ 1)) + EncodeLanguageFile(kBody).mid(1)},
    };
    for (const auto& c : cases) {
        // The load before this one emptied the table. Without a new entry the check below would
        // pass even if the load left the table alone.
        m_table.addLines("Old,,stale\r\n");
        write(c.bytes);
        load();
        EXPECT_TRUE(m_table.isEmpty()) << c.what;
    }
}

TEST_F(LoadLanguageFileTest, MissingFileLeavesAnEmptyTable)
{
    load();
    EXPECT_TRUE(m_table.isEmpty());
    // A folder of that name is not a language file either.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("KELVARA.LNG"));
    m_table.addLines("Old,,stale\r\n");
    load();
    EXPECT_TRUE(m_table.isEmpty());
}

// A FIFO would hold the start for ever, and a file of many MB is no
// language file: both leave the table empty and say why.
TEST_F(LoadLanguageFileTest, AFifoOrAnAbsurdlyLargeFileIsRefusedWithAWord)
{
    ASSERT_TRUE(MakeFifo(m_dir.filePath("KELVARA.LNG")));
    testing::internal::CaptureStderr();
    load();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(m_table.isEmpty());
    EXPECT_NE(said.find("KELVARA.LNG is not read: it is not a regular file"), std::string::npos) << said;

    // The FIFO has to go before a regular file can be written under its name.
    ASSERT_TRUE(QFile::remove(m_dir.filePath("KELVARA.LNG")));
    QByteArray body;
    // Each line adds 5 + 200 + 2 = 207 bytes, so the loop ends at most 207 bytes past the limit,
    // and the body is too large even before it is encoded.
    while (body.size() <= kMaxLanguageFileSize)
        body += "Msg,," + QByteArray(200, 'x') + "\r\n";
    write(EncodeLanguageFile(body));
    m_table.addLines("Old,,stale\r\n");
    testing::internal::CaptureStderr();
    load();
    said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(m_table.isEmpty());
    EXPECT_NE(said.find("more than the 4 MB such a file can be"), std::string::npos) << said;
}

// Controls named again replace their entry's text wherever the first one
// stood, and a key's text is that of its first entry, in a table of tens
// of thousands of entries as in one of two.
TEST_F(LoadLanguageFileTest, ManyEntriesMergeAndLookUpAsFew)
{
    QByteArray body;
    // Entries keep the order in which their controls first appear, so cmd0 to cmd19999 take the
    // indexes 0 to 19999.
    for (int i = 0; i < 20000; ++i)
        body += "frmMain,cmd" + QByteArray::number(i) + ",first\r\n";
    // Upper case and the blank before CMD must not matter: each line adds a tooltip to an existing
    // entry and makes no new one.
    for (int i = 0; i < 20000; ++i)
        body += "FRMMAIN, CMD" + QByteArray::number(i) + ".ToolTip,tip " + QByteArray::number(i) + "\r\n";
    // cmd7 is found again and changed in place, while the two Msg lines stay two entries, which
    // gives 20000 + 2 = 20002.
    body += "frmMain,cmd7,second\r\nMsg,,one\r\nmsg,,two\r\n";
    write(EncodeLanguageFile(body));
    load();
    ASSERT_EQ(m_table.LangCount(), 20002);
    const LangEntry& seventh = m_table.entries()[7];
    EXPECT_EQ(seventh.Control, QByteArray("cmd7"));
    EXPECT_EQ(seventh.Text, QByteArray("second"));
    EXPECT_EQ(seventh.ToolTip, QByteArray("tip 7"));
    EXPECT_EQ(m_table.LangText("MSG"), QStringLiteral("one"));
    // A form name works as a key too and gives the text of the form's first entry, here cmd0.
    EXPECT_EQ(m_table.LangText("frmmain"), QStringLiteral("first"));
}

TEST_F(LoadLanguageFileTest, MarkerAloneGivesAnEmptyTable)
{
    // A file may hold nothing after the marker. Its table is empty as well, so isEmpty alone does
    // not tell such a file from a refused one.
    write(EncodeLanguageFile({}));
    load();
    EXPECT_TRUE(m_table.isEmpty());
}

namespace {

// One program's language file and the keys that must have a text in it.
struct BuiltFile
{
    const char* file;
    std::vector<const char*> keys;
};

// The message keys each program looks up.
const BuiltFile kBuiltFiles[] = {
    {"KELVARA.LNG",
     {"NoStretchesOnDisk", "MessageBox",        "256Color",         "ErrHelpFile",    "TrayTip",
      "TrayTipTime",       "TrayTipLeft",       "TrayTipOneMinute", "TimeToStretch",  "TimeToStretchTitle",
      "StretchIn",         "DismissIn",         "OpenKelvara",      "OptionsKelvara", "EndSession",
      "QuitKelvara",       "NextStretchIn",     "Minute",           "Minutes",        "PleaseStand",
      "PleaseSit",         "ToSelectStretches", "MinimumTime",      "NoStretches",    "NoImages"}},
    {"TALLY.LNG",
     {"NA", "StretchNow", "StretchInOne", "StretchInFive", "CancelStretch", "TimedOut", "NoRestriction",
      "From", "To", "FilterOpen", "FilterSave", "Tracker", "Error", "FileExport", "FileExported"}},
};

} // namespace

TEST(BuiltLanguageFiles, HoldEveryMessageKeyOfTheirProgram)
{
    for (const BuiltFile& built : kBuiltFiles) {
        LangTable table;
        LoadLanguageFile(table, BuiltProgramFolder(), QString::fromLatin1(built.file));
        ASSERT_FALSE(table.isEmpty()) << built.file << " in " << qPrintable(BuiltProgramFolder());
        // A missing key gives an empty string, so it fails here just as a text of blanks does.
        for (const char* key : built.keys)
            EXPECT_FALSE(table.LangText(key).trimmed().isEmpty()) << built.file << ": " << key;
    }
}

TEST(BuiltLanguageFiles, KnownTextsAndWindowEntries)
{
    LangTable kelvara;
    LoadLanguageFile(kelvara, BuiltProgramFolder(), QStringLiteral("KELVARA.LNG"));
    EXPECT_EQ(kelvara.LangText("MessageBox"), QStringLiteral("Kelvara"));
    EXPECT_EQ(kelvara.LangText("QuitKelvara"), QStringLiteral("&Exit Kelvara"));
    EXPECT_TRUE(kelvara.LangText("ToSelectStretches").contains(QStringLiteral("\r\n")));

    // Names are given in lower case, as the entries hold them, and an index such as (1) is part of
    // the control's name.
    const auto entry = [&](const char* form, const char* control) -> const LangEntry* {
        for (const LangEntry& e : kelvara.entries()) {
            if (e.Form == form && e.Control == control)
                return &e;
        }
        return nullptr;
    };
    const LangEntry* begin = entry("frmcontrol", "cmddelay(1)");
    ASSERT_NE(begin, nullptr);
    EXPECT_EQ(begin->Text, QByteArray("&Begin Stretch"));
    EXPECT_EQ(begin->ToolTip, QByteArray("Show the stretches now"));
    const LangEntry* birds = entry("frmmainmenu", "cmdorder");
    ASSERT_NE(birds, nullptr);
    EXPECT_FALSE(birds->Text.isEmpty());
    // A form's own text stands under its name used twice, as form and as control.
    ASSERT_NE(entry("frmoptions", "frmoptions"), nullptr);
    EXPECT_EQ(entry("frmoptions", "frmoptions")->Text, QByteArray("Options"));

    LangTable tally;
    LoadLanguageFile(tally, BuiltProgramFolder(), QStringLiteral("TALLY.LNG"));
    EXPECT_EQ(tally.LangText("FilterOpen"), QStringLiteral("Statistics files (*.stt)|*.stt|All files (*)|*"));
    EXPECT_EQ(tally.LangText("frmMain"), QStringLiteral("Selection Report"));
}

TEST(LanguageSources, EveryTextLineIsReadAndEveryNoteIgnored)
{
    // A text line with a missing comma would be dropped without a word, and
    // a note with two commas would become an entry.
    for (const char* name : {"KELVARA.txt", "TALLY.txt"}) {
        const QString path = SourceFolder() + QStringLiteral("/content/lang/") + QLatin1String(name);
        const QByteArray source = ReadFileBytes(path);
        ASSERT_FALSE(source.isEmpty()) << qPrintable(path);
        EXPECT_TRUE(source.endsWith('\n')) << name;
        // The source ends in a line end, so the split gives an empty last piece, which the blank
        // check skips.
        for (const QByteArray& line : source.split('\n')) {
            if (line.trimmed().isEmpty())
                continue;
            // A note needs its # in the first column. A text may hold commas of its own, so two is
            // only the lower limit.
            if (line.startsWith('#'))
                EXPECT_LT(line.count(','), 2) << name << ": " << line.constData();
            else
                EXPECT_GE(line.count(','), 2) << name << ": " << line.constData();
            EXPECT_FALSE(line.endsWith('\r')) << name;
        }
    }
}
