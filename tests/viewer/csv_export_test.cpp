#include "CsvExport.h"
#include "PlantedFiles.h"
#include "TestFolders.h"
#include "ViewerTestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

ActionNameBytes EnglishNames()
{
    return LoadActionNameBytes(TestLanguage());
}

// Exports the bytes of a statistics file from memory into memory.
struct MemoryExport
{
    ExportResult result;
    QByteArray text;
};
MemoryExport ExportBytes(const QByteArray& file, int records, const DateRange& range,
                         const ActionNameBytes& names)
{
    QBuffer in;
    in.setData(file);
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    MemoryExport done;
    done.result = ExportStatRecords(in, records, out, range, names);
    done.text = out.data();
    return done;
}

// The export of records spelled out field by field from the decoded
// records, and the number of its lines.
std::pair<QByteArray, qint64> SpelledOut(const std::vector<StatRecord>& records, const ActionNameBytes& names)
{
    QByteArray text;
    qint64 lines = 0;
    for (const StatRecord& r : records) {
        if (r.Day < 1)
            continue;
        text += Num2Date(r.Day) + ',' + Num2Time(r.Seconds) + ',' + QByteArray::number(r.Action) + ',' +
                names[static_cast<size_t>(ActionNameIndex(r.Action))] + ',' + TrimmedName(r.UserName) + ',' +
                TrimmedName(r.ComputerName) + "\r\n";
        ++lines;
    }
    return {text, lines};
}

class ExportFiles : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

} // namespace

TEST(CsvLine, HoldsTheSixFieldsWithTrimmedNamesAndCrLf)
{
    const StatRecord record = MakeRecord(Day("2024-02-15"), 9 * 3600 + 5 * 60 + 7, 3, "ann", "PC1");
    EXPECT_EQ(CsvLine(record, EnglishNames()),
              QByteArray("2024-02-15,09:05:07,3,Stretch In One,ann,PC1\r\n"));

    StatRecord blanks = MakeRecord(1, 0, -1, "  lead and trail  ", " MACHINE-7 ");
    EXPECT_EQ(CsvLine(blanks, EnglishNames()),
              QByteArray("1980-01-01,00:00:00,-1,N/A,lead and trail,MACHINE-7\r\n"));
}

TEST(CsvLine, WritesNamesAsTheyAreWithoutQuoting)
{
    const StatRecord comma = MakeRecord(Day("2024-02-15"), 0, 1, "Smith, John", "PC\"1\"");
    EXPECT_EQ(CsvLine(comma, EnglishNames()),
              QByteArray("2024-02-15,00:00:00,1,Stretch Now,Smith, John,PC\"1\"\r\n"));

    // Windows-1252 bytes of the record and of the language file go out
    // unchanged.
    ActionNameBytes names = EnglishNames();
    names[6] = "Annul\xe9";
    const StatRecord accented = MakeRecord(Day("2024-02-15"), 0, 6, "Jos\xe9", "\x80PC");
    EXPECT_EQ(CsvLine(accented, names), QByteArray("2024-02-15,00:00:00,6,Annul\xe9,Jos\xe9,\x80PC\r\n"));

    const StatRecord unused = MakeRecord(Day("2024-02-15"), 0, 5);
    EXPECT_EQ(CsvLine(unused, EnglishNames()), QByteArray("2024-02-15,00:00:00,5,,ann,PC1\r\n"));
}

TEST(ExportStatRecords, WritesKeptRecordsInFileOrderAndSkipsDayZero)
{
    const QByteArray file = StatFileBytes({
        MakeRecord(Day("2024-03-02"), 60, 1, "b"),
        MakeRecord(0, 60, 1, "zero"),
        MakeRecord(Day("2024-03-01"), 60, 7, "a"),
        MakeRecord(Day("2024-03-05"), 60, 4, "c"),
    });
    // A torn last record is not read.
    const MemoryExport done =
        ExportBytes(file + QByteArray(100, 'x'), 4, {Day("2024-03-01"), Day("2024-03-02")}, EnglishNames());
    EXPECT_EQ(done.result.status, ExportStatus::Exported);
    EXPECT_EQ(done.result.lines, 2);
    EXPECT_EQ(done.text, QByteArray("2024-03-02,00:01:00,1,Stretch Now,b,PC1\r\n"
                                    "2024-03-01,00:01:00,7,Timed Out,a,PC1\r\n"));
}

TEST(ExportStatRecords, EveryCodeAndOddNameGivesTheLineItsFieldsSpellOut)
{
    // Each record's line, spelled out field by field from the decoded
    // record, against what the export writes for the whole file at once.
    QByteArray longName(StatRecord::kNameSize, 'L');
    longName[0] = ' ';
    const QByteArray oddNames[] = {
        "ann",     "ann",    "  ann", "ann\t",       "Smith, John", "",
        "Jos\xe9", "\x80PC", "a  b",  "tab\tinside", "\r\nx",       longName,
    };
    const int codes[] = {-32768, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 32767};
    const int days[] = {Day("2024-02-29"), 0, 1, 32767, -5, Day("1999-12-31")};
    const int seconds[] = {0, 86399, 12 * 3600, -1, 90000};
    std::vector<StatRecord> records;
    for (size_t i = 0; i < 400; ++i) {
        // Runs of repeated names with changes between them.
        const QByteArray& user = oddNames[(i / 3) % std::size(oddNames)];
        const QByteArray& computer = oddNames[(i / 5 + 4) % std::size(oddNames)];
        records.push_back(MakeRecord(days[i % std::size(days)], seconds[i % std::size(seconds)],
                                     codes[i % std::size(codes)], user, computer));
    }
    // The long name fills the whole field: no padding at all.
    records[7].UserName = PadName(QByteArray(StatRecord::kNameSize, 'z'));

    const ActionNameBytes names = EnglishNames();
    const auto [expected, lines] = SpelledOut(records, names);

    const MemoryExport done =
        ExportBytes(StatFileBytes(records), static_cast<int>(records.size()), {}, names);
    EXPECT_EQ(done.result.status, ExportStatus::Exported);
    EXPECT_EQ(done.result.lines, lines);
    EXPECT_EQ(done.text, expected);
    EXPECT_TRUE(done.text.startsWith("2024-02-29,00:00:00,-32768,N/A,ann,Smith, John\r\n"))
        << "spot check of one line in full";
}

TEST(ExportStatRecords, LinesLongerThanTheWriteBlockAndManyBlocksComeOutWhole)
{
    // An action name far longer than a write block (8 MiB), and enough lines
    // to fill several blocks.
    ActionNameBytes names = EnglishNames();
    names[1] = QByteArray(9 << 20, 'n');
    std::vector<StatRecord> records(40000, MakeRecord(Day("2024-03-01"), 0, 3));
    records[20000] = MakeRecord(Day("2024-03-01"), 0, 1);
    const MemoryExport done =
        ExportBytes(StatFileBytes(records), static_cast<int>(records.size()), {}, names);
    ASSERT_EQ(done.result.status, ExportStatus::Exported);
    const QByteArray shortLine = "2024-03-01,00:00:00,3,Stretch In One,ann,PC1\r\n";
    const QByteArray longLine = "2024-03-01,00:00:00,1," + names[1] + ",ann,PC1\r\n";
    EXPECT_EQ(done.text, shortLine.repeated(20000) + longLine + shortLine.repeated(19999));
}

TEST(ExportStatRecords, ReportsAWriteFailurePartWay)
{
    std::vector<StatRecord> records(30000, MakeRecord(Day("2024-03-01"), 0, 1));
    QBuffer in;
    in.setData(StatFileBytes(records));
    in.open(QIODevice::ReadOnly);
    FullDiskDevice out(100000);
    const ExportResult result = ExportStatRecords(in, 30000, out, {}, EnglishNames());
    EXPECT_EQ(result.status, ExportStatus::WriteFailed);
    EXPECT_EQ(result.error, QStringLiteral("No space left on device"));
}

TEST_F(ExportFiles, EmptyRangeGivesAnEmptyFileAndAnExistingExportIsReplaced)
{
    ASSERT_TRUE(WriteFileBytes(path("stats.stt"), StatFileBytes({MakeRecord(Day("2024-03-01"), 0, 1)})));
    ASSERT_TRUE(WriteFileBytes(path("out.csv"), "old contents that are longer than the new ones\r\n"));
    const ExportResult result = ExportReport(path("stats.stt"), path("out.csv"),
                                             {Day("2025-01-01"), Day("2025-01-31")}, EnglishNames(), true);
    EXPECT_EQ(result.status, ExportStatus::Exported);
    EXPECT_TRUE(QFile::exists(path("out.csv")));
    EXPECT_EQ(ReadFileBytes(path("out.csv")), QByteArray());

    ASSERT_EQ(ExportReport(path("stats.stt"), path("out.csv"), {}, EnglishNames(), true).status,
              ExportStatus::Exported);
    EXPECT_EQ(ReadFileBytes(path("out.csv")), QByteArray("2024-03-01,00:00:00,1,Stretch Now,ann,PC1\r\n"));
}

// An export of many write blocks, which go to the disk past the page cache
// while the lines after them are made, holds every line whole and in order,
// as a new file and replacing an old one.
TEST_F(ExportFiles, ALargeExportReachesTheFileWhole)
{
    std::vector<StatRecord> records;
    for (int i = 0; i < 100000; ++i) {
        // Long names in runs, so that lines fall across block edges anywhere.
        const QByteArray user = "user " + QByteArray(60 + i / 700 % 50, 'u');
        const QByteArray computer = "PC-" + QByteArray::number(i / 1300) + QByteArray(70, 'c');
        records.push_back(MakeRecord(i % 997 == 0 ? 0 : Day("2023-01-01") + i / 300, i * 7 % 86400, i % 12,
                                     user, computer));
    }
    ASSERT_TRUE(WriteFileBytes(path("stats.stt"), StatFileBytes(records)));
    const auto [expected, lines] = SpelledOut(records, EnglishNames());
    ASSERT_GT(expected.size(), 17 << 20) << "the export should take several write blocks";

    for (const char* kind : {"new", "replacing"}) {
        SCOPED_TRACE(kind);
        const ExportResult result =
            ExportReport(path("stats.stt"), path("out.csv"), {}, EnglishNames(), false);
        ASSERT_EQ(result.status, ExportStatus::Exported) << result.error.toStdString();
        EXPECT_EQ(result.lines, lines);
        EXPECT_TRUE(ReadFileBytes(path("out.csv")) == expected);
    }
}

TEST_F(ExportFiles, AMissingStatisticsFileIsCreatedOnlyWhenAsked)
{
    const ExportResult refused = ExportReport(path("none.stt"), path("out.csv"), {}, EnglishNames(), false);
    EXPECT_EQ(refused.status, ExportStatus::StatFileUnreadable);
    EXPECT_FALSE(refused.error.isEmpty());
    EXPECT_FALSE(QFile::exists(path("none.stt")));
    EXPECT_FALSE(QFile::exists(path("out.csv"))) << "no export file is left";

    EXPECT_EQ(ExportReport(path("none.stt"), path("out.csv"), {}, EnglishNames(), true).status,
              ExportStatus::Exported);
    EXPECT_TRUE(QFile::exists(path("none.stt")));
    EXPECT_EQ(ReadFileBytes(path("out.csv")), QByteArray());
}

TEST_F(ExportFiles, AFailedExportLeavesNoFileAndAnOldOneUntouched)
{
    ASSERT_TRUE(WriteFileBytes(path("stats.stt"), StatFileBytes({MakeRecord(Day("2024-03-01"), 0, 1)})));
    EXPECT_EQ(ExportReport(path("stats.stt"), path("missing/out.csv"), {}, EnglishNames(), true).status,
              ExportStatus::ExportFileUnwritable);
    const ExportResult underAFile =
        ExportReport(path("stats.stt"), path("stats.stt/out.csv"), {}, EnglishNames(), true);
    EXPECT_EQ(underAFile.status, ExportStatus::ExportFileUnwritable);
    EXPECT_FALSE(underAFile.error.isEmpty());

    const QByteArray records = ReadFileBytes(path("stats.stt"));
    EXPECT_EQ(ExportReport(path("stats.stt"), dir.path() + "/./stats.stt", {}, EnglishNames(), true).status,
              ExportStatus::ExportIsStatFile);
    EXPECT_EQ(ReadFileBytes(path("stats.stt")), records)
        << "the statistics file is never replaced by its export";

    ASSERT_TRUE(WriteFileBytes(path("out.csv"), "keep me"));
    EXPECT_EQ(ExportReport(path("gone.stt"), path("out.csv"), {}, EnglishNames(), false).status,
              ExportStatus::StatFileUnreadable);
    EXPECT_EQ(ReadFileBytes(path("out.csv")), QByteArray("keep me"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"out.csv", "stats.stt"}))
        << "no temporary file is left behind";
}

// In a shared folder another user can plant a link where the export goes,
// or a FIFO or device: the export refuses it and leaves it (and what it
// points at) alone. A link of one's own is replaced, never written through.
TEST_F(ExportFiles, ATargetThatIsNoRegularFileOrAnotherUsersLinkIsRefused)
{
    ASSERT_TRUE(WriteFileBytes(path("stats.stt"), StatFileBytes({MakeRecord(Day("2024-03-01"), 0, 1)})));
    ASSERT_TRUE(WriteFileBytes(path("victim"), "precious"));
    ASSERT_TRUE(MakeFifo(path("pipe.csv")));
    const bool foreign = MakeForeignLink(path("victim"), path("planted.csv")) &&
                         MakeForeignLink(path("made-by-link"), path("dangling.csv"));
    for (const char* target : {"pipe.csv", "planted.csv", "dangling.csv"}) {
        if (!foreign && QByteArray(target) != "pipe.csv")
            continue; // only root can give a link to another user
        const ExportResult result = ExportReport(path("stats.stt"), path(target), {}, EnglishNames(), false);
        EXPECT_EQ(result.status, ExportStatus::ExportFileUnwritable) << target;
        EXPECT_FALSE(result.error.isEmpty()) << target;
    }
    EXPECT_EQ(ReadFileBytes(path("victim")), QByteArray("precious"));
    EXPECT_FALSE(QFile::exists(path("made-by-link")));
    EXPECT_FALSE(QFileInfo(path("pipe.csv")).isFile());

    ASSERT_TRUE(MakeOwnLink(path("victim"), path("mine.csv")));
    ASSERT_EQ(ExportReport(path("stats.stt"), path("mine.csv"), {}, EnglishNames(), false).status,
              ExportStatus::Exported);
    EXPECT_FALSE(QFileInfo(path("mine.csv")).isSymLink());
    EXPECT_EQ(ReadFileBytes(path("mine.csv")).count("\r\n"), 1);
    EXPECT_EQ(ReadFileBytes(path("victim")), QByteArray("precious"));
}

// A statistics file that is a FIFO would hold the export (and the window
// that reads it) for ever.
TEST_F(ExportFiles, AStatisticsFifoIsRefusedAtOnce)
{
    ASSERT_TRUE(MakeFifo(path("pipe.stt")));
    const ExportResult result = ExportReport(path("pipe.stt"), path("out.csv"), {}, EnglishNames(), true);
    EXPECT_EQ(result.status, ExportStatus::StatFileUnreadable);
    EXPECT_EQ(result.error, QStringLiteral("it is not a regular file"));
    EXPECT_FALSE(QFile::exists(path("out.csv")));
}

// A disk that fills up during the export: the message is the system's
// reason, not an unknown error. A file size limit refuses the writes the
// same way, in a process of its own.
TEST_F(ExportFiles, AWriteTheSystemRefusesGivesTheSystemsReason)
{
    std::vector<StatRecord> records;
    for (int i = 0; i < 200; ++i)
        records.push_back(MakeRecord(Day("2024-03-01"), i, 1, "a rather long user name", "COMPUTER-NAME"));
    ASSERT_TRUE(WriteFileBytes(path("stats.stt"), StatFileBytes(records)));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const ExportResult result =
            ExportReport(path("stats.stt"), path("out.csv"), {}, EnglishNames(), false);
        std::fprintf(stderr, "export said: %s\n", qPrintable(result.error));
        ::_exit(result.status == ExportStatus::WriteFailed &&
                        result.error == QString::fromLocal8Bit(std::strerror(EFBIG))
                    ? 0
                    : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(QFile::exists(path("out.csv")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"stats.stt"}));
}
