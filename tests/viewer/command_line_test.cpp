/*
 * Checks the program's command line from outside: the built executable is copied into a temporary
 * folder, started as a child process, and judged by its exit code, its two output streams and the
 * files it leaves. The fixture makes that folder and a language file for each test, and its run
 * helper starts the copy and gathers the result. Expected exports are computed in the test process
 * from the same records and language bytes, so the child's output can be compared byte for byte.
 * The first test starts no process; it calls the functions that choose between window, command
 * line and chart directly.
 */
#include "CommandLineExport.h"
#include "CsvExport.h"
#include "TestFolders.h"
#include "ViewerTestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Names only the language file in the program's folder gives, with a
// Windows-1252 byte that must reach the export unchanged.
const char kProgramLanguage[] = "NA,,none\r\nStretchNow,,now\r\nStretchInOne,,one minute \xe0 go\r\n"
                                "TimedOut,,timed out\r\n";

// tallyvue alone in a program folder of its own, run without any display.
class CommandLine : public ::testing::Test
{
protected:
    // The program gets a subfolder of its own, so the files a test puts directly in dir stay apart
    // from the executable and its language file. The tests that list dir for leftovers rely on
    // this. A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        program = dir.filePath(QStringLiteral("prog"));
        ASSERT_TRUE(QDir().mkpath(program));
        ASSERT_TRUE(QFile::copy(QDir(BuiltProgramFolder()).filePath(QStringLiteral("tallyvue")),
                                QDir(program).filePath(QStringLiteral("tallyvue"))));
        ASSERT_TRUE(WriteTallyLanguage(program, kProgramLanguage));
    }

    // Gives a path directly in dir, not in the program's folder; a test that wants the default
    // statistics file has to build its path from program instead.
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    struct Run
    {
        // Stays -1 when the program did not start, crashed or ran out of time. The tests expect 0,
        // 1 or 2, so such a run cannot pass for an expected failure.
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };
    // Starts the copied program and waits up to 30 seconds for its end. No working directory is
    // set, so files that belong to the program have to be found from where the executable lies. On
    // a timeout the QProcess destructor kills the child, so a hanging program does not outlive the
    // test.
    Run run(const QStringList& arguments) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child would otherwise inherit these from whoever runs the tests, and a display or a
        // platform chosen there could hide that the program needs one.
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QLatin1String(name));
        process.setProcessEnvironment(env);
        process.start(QDir(program).filePath(QStringLiteral("tallyvue")), arguments);
        Run result;
        // An exit code means something only after a normal exit, so the status is tested before
        // the code is read. waitForFinished also returns false when the program could not be
        // started.
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
            return result;
        result.exitCode = process.exitCode();
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }

    QTemporaryDir dir;
    QString program;
};

// Reads the same bytes that SetUp writes beside the program, so lines computed here carry the
// action names the child is expected to use.
ActionNameBytes ProgramActionNames()
{
    return LoadActionNameBytes(TestLanguage(kProgramLanguage));
}

// The tests count on this mix: the day 0 record must be left out of exports, the name with a comma
// must go out unquoted, two records belong to PC2, and only one belongs to ann. Changing a record
// changes the counts and dates expected further down.
std::vector<StatRecord> Records()
{
    return {
        MakeRecord(Day("2024-02-03"), 9 * 3600, 3, "ann", "PC1"),
        MakeRecord(0, 0, 1, "damaged", "PC1"),
        MakeRecord(Day("2024-02-04"), 10 * 3600, 7, "Doe, Jane", "PC2"),
        MakeRecord(Day("2024-03-04"), 11 * 3600, 1, "later", "PC2"),
    };
}

} // namespace

TEST(CommandLineChoice, OnlyTheExportOptionsLeaveTheWindowOut)
{
    struct Case
    {
        QStringList arguments;
        bool commandLine;
    };
    // Options of Qt itself and --language keep the window, and their values must be taken along
    // with them: "Fusion" after -style is no stray argument, while "x.csv" alone is. Whatever is
    // not recognised, even a lone "-", counts as command line, so that it is refused with a
    // message instead of opening a window.
    const Case cases[] = {
        {{"tallyvue"}, false},
        {{"tallyvue", "-platform", "offscreen"}, false},
        {{"tallyvue", "--export", "x.csv"}, true},
        {{"tallyvue", "--export=x.csv"}, true},
        {{"tallyvue", "--stats", "a.stt"}, true},
        {{"tallyvue", "--help"}, true},
        {{"tallyvue", "-h"}, true},
        {{"tallyvue", "-style", "Fusion", "-reverse", "--platform=offscreen", "-qwindowtitle", "T"}, false},
        {{"tallyvue", "-style=Fusion"}, false},
        {{"tallyvue", "x.csv"}, true},
        {{"tallyvue", "--bogus"}, true},
        {{"tallyvue", "-platform", "offscreen", "-x"}, true},
        {{"tallyvue", "-"}, true},
        {{"tallyvue", "--chart", "x.png"}, true},
        {{"tallyvue", "--language", "de"}, false},
        {{"tallyvue", "--language=fr", "-style", "Fusion"}, false},
        {{"tallyvue", "--language", "nl", "--export", "x.csv"}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WantsCommandLine(c.arguments), c.commandLine) << c.arguments.join(' ').toStdString();

    // Only a chart needs the offscreen platform.
    EXPECT_TRUE(WantsChart({"tallyvue", "--chart", "x.png"}));
    EXPECT_TRUE(WantsChart({"tallyvue", "--stats", "a.stt", "--chart=x.svg"}));
    EXPECT_FALSE(WantsChart({"tallyvue", "--export", "x.csv"}));
    EXPECT_FALSE(WantsChart({"--chart"})) << "the program's name is not an option";
}

TEST_F(CommandLine, ExportsTheStatisticsFileBesideItWithoutADisplay)
{
    // No --stats is given below, so the program has to fall back to this name in its own folder.
    ASSERT_TRUE(
        WriteFileBytes(QDir(program).filePath(QStringLiteral("KELVARA.STT")), StatFileBytes(Records())));
    const Run result = run({"--export", path("out.csv")});
    EXPECT_EQ(result.exitCode, 0) << result.err.constData();
    EXPECT_TRUE(result.err.isEmpty()) << result.err.constData();
    // Three of the four records remain, in file order, since the one with day 0 is skipped.
    QByteArray expected;
    for (const StatRecord& r : Records())
        if (r.Day >= 1)
            expected += CsvLine(r, ProgramActionNames());
    EXPECT_EQ(ReadFileBytes(path("out.csv")), expected);
}

TEST_F(CommandLine, ExportsARangeFromAnotherFileLikeTheExportButton)
{
    // The file has another name and lies outside the program's folder, so only --stats can lead to
    // it.
    ASSERT_TRUE(WriteFileBytes(path("collected.stt"), StatFileBytes(Records())));
    const Run result = run({"--export", path("out.csv"), "--stats", path("collected.stt"), "--from",
                            "2024-02-04", "--to", "2024-03-04"});
    EXPECT_EQ(result.exitCode, 0) << result.err.constData();

    // The last argument allows a missing statistics file to be created. The file exists here, so
    // it has no effect on the result.
    ASSERT_EQ(ExportReport(path("collected.stt"), path("button.csv"), {Day("2024-02-04"), Day("2024-03-04")},
                           ProgramActionNames(), true)
                  .status,
              ExportStatus::Exported);
    EXPECT_EQ(ReadFileBytes(path("out.csv")), ReadFileBytes(path("button.csv")));
    // Two empty files would also be equal, so the count is checked as well. Both ends of the range
    // belong to it: the records of 4 February and 4 March are the two lines.
    EXPECT_EQ(ReadFileBytes(path("out.csv")).count("\r\n"), 2);
    EXPECT_FALSE(QFile::exists(QDir(program).filePath(QStringLiteral("KELVARA.STT"))))
        << "the default file is neither read nor created";
}

TEST_F(CommandLine, FailuresSayWhyLeaveNoFileAndEndNonZero)
{
    ASSERT_TRUE(WriteFileBytes(path("stats.stt"), StatFileBytes(Records())));
    struct Case
    {
        QStringList arguments;
        int exitCode;
        const char* said;
    };
    // Exit code 1 stands for files that cannot be read or written, 2 for arguments that are wrong
    // in themselves. 2024-02-30 has the right form but is no date, whereas 02-01-2024 has the
    // wrong form; the message must repeat either one as typed.
    const Case cases[] = {
        {{"--export", path("out.csv"), "--stats", path("none.stt")}, 1, "none.stt"},
        {{"--export", path("out.csv"), "--stats", dir.path()}, 1, "cannot read"},
        {{"--export", path("missing/out.csv"), "--stats", path("stats.stt")}, 1, "cannot write"},
        {{"--export", path("out.csv"), "--stats", path("stats.stt"), "--from", "2024-02-30", "--to",
          "2024-03-01"},
         2,
         "2024-02-30"},
        {{"--export", path("out.csv"), "--stats", path("stats.stt"), "--from", "02-01-2024", "--to",
          "2024-03-01"},
         2,
         "02-01-2024"},
        {{"--export", path("out.csv"), "--stats", path("stats.stt"), "--from", "2024-02-01"}, 2, "--to"},
        {{"--export", path("out.csv"), "--stats", path("stats.stt"), "--from", "2024-03-01", "--to",
          "2024-02-01"},
         2,
         "after"},
        {{"--export", path("stats.stt"), "--stats", path("stats.stt")}, 1, "cannot write"},
        {{"--export", path("out.csv"), "--bogus"}, 2, "bogus"},
        {{"--bogus"}, 2, "bogus"},
        {{"-v"}, 2, "'v'"},
        {{path("out.csv")}, 2, "unexpected argument"},
        {{"--export"}, 2, "export"},
        {{"--stats", path("stats.stt")}, 2, "--export"},
    };
    for (const Case& c : cases) {
        const Run result = run(c.arguments);
        const std::string label = c.arguments.join(' ').toStdString();
        EXPECT_EQ(result.exitCode, c.exitCode) << label;
        EXPECT_TRUE(result.err.contains(c.said)) << label << ": " << result.err.constData();
        // Nothing removes out.csv between the cases, so a file left by one case makes the later
        // ones fail too; the first label reported is the one to look at.
        EXPECT_FALSE(QFile::exists(path("out.csv"))) << label;
    }
    // Only files are listed, so the program's folder does not appear.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"stats.stt"}))
        << "no temporary file is left behind";
    EXPECT_EQ(ReadFileBytes(path("stats.stt")), StatFileBytes(Records()))
        << "the statistics file is untouched";

    // This comes after the loop because the checks above need out.csv to be absent. A failed
    // export must also leave an older file as it was.
    ASSERT_TRUE(WriteFileBytes(path("out.csv"), "earlier export"));
    EXPECT_EQ(run({"--export", path("out.csv"), "--stats", path("none.stt")}).exitCode, 1);
    EXPECT_EQ(ReadFileBytes(path("out.csv")), QByteArray("earlier export"));
}

TEST_F(CommandLine, WhatItDoesNotKnowIsRefusedWithTheUsage)
{
    for (const QStringList& arguments :
         {QStringList{"--bogus"}, QStringList{"--export", "x.csv", "--bogus=1"}, QStringList{"stray"}}) {
        const Run result = run(arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains("usage: tallyvue [--export OUT.csv")) << result.err.constData();
        // The usage after an error goes to the error stream alone, so output piped elsewhere stays
        // empty; --help, tested next, prints to standard output and ends with 0.
        EXPECT_TRUE(result.out.isEmpty());
    }
}

TEST_F(CommandLine, HelpListsTheOptions)
{
    const Run result = run({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    for (const char* option :
         {"--export <file>", "--chart <file>", "--by <period>", "--stats <file>", "--from <date>",
          "--to <date>", "--user <name>", "--computer <name>", "--help"})
        EXPECT_TRUE(result.out.contains(option)) << option << "\n" << result.out.constData();
}

TEST_F(CommandLine, DrawsTheChartWithoutADisplayAsPngOrSvg)
{
    ASSERT_TRUE(WriteFileBytes(path("stats.stt"), StatFileBytes(Records())));
    const Run png = run({"--chart", path("chart.png"), "--stats", path("stats.stt"), "--from", "2024-02-01",
                         "--to", "2024-03-31", "--by", "week"});
    EXPECT_EQ(png.exitCode, 0) << png.err.constData();
    const QImage picture(path("chart.png"));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(1280, 720));

    // The filter ignores case, since the record says "ann". Without --from and --to the dates
    // drawn follow from the records that pass it.
    const Run svg = run({"--chart=" + path("chart.svg"), "--stats", path("stats.stt"), "--user", "ANN"});
    EXPECT_EQ(svg.exitCode, 0) << svg.err.constData();
    const QByteArray drawing = ReadFileBytes(path("chart.svg"));
    EXPECT_TRUE(QSvgRenderer(drawing).isValid());
    // The title names the user (the program's language file has no text
    // for all dates); the legend has the action names of that file; only
    // ann's delay of 3 February is drawn.
    EXPECT_TRUE(drawing.contains("<title>ANN</title>")) << drawing.left(400).constData();
    // The language file holds the single Windows-1252 byte e0. SVG text is UTF-8, so the same
    // letter must appear here as c3 a0, while the CSV export keeps the byte unchanged.
    EXPECT_TRUE(drawing.contains("one minute \xc3\xa0 go"));
    EXPECT_TRUE(drawing.contains(">2024-02-03<"));
    EXPECT_FALSE(drawing.contains(">2024-02-04<")) << "Jane's record is not drawn, so the chart ends before";

    // With a range and no records in it, the chart says so.
    const Run empty = run({"--chart", path("empty.svg"), "--stats", path("stats.stt"), "--from", "2025-01-01",
                           "--to", "2025-01-31"});
    // An empty range is a valid request, so it ends with 0 and still writes a picture.
    EXPECT_EQ(empty.exitCode, 0) << empty.err.constData();
    EXPECT_TRUE(ReadFileBytes(path("empty.svg")).contains("No records in these dates"));
}

TEST_F(CommandLine, TheExportTakesTheNameFiltersToo)
{
    ASSERT_TRUE(WriteFileBytes(path("stats.stt"), StatFileBytes(Records())));
    const Run result = run({"--export", path("out.csv"), "--stats", path("stats.stt"), "--computer", "pc2"});
    EXPECT_EQ(result.exitCode, 0) << result.err.constData();
    // The expected lines repeat the filter by hand with the name as stored, "PC2", while the
    // option is given as "pc2".
    QByteArray expected;
    for (const StatRecord& r : Records())
        if (r.Day >= 1 && TrimmedName(r.ComputerName) == "PC2")
            expected += CsvLine(r, ProgramActionNames());
    EXPECT_EQ(ReadFileBytes(path("out.csv")), expected);
    // Guards the expectation itself: if the records changed so that none matched, two empty
    // results would agree.
    EXPECT_EQ(expected.count("\r\n"), 2);
}

TEST_F(CommandLine, ChartFailuresSayWhyLeaveNoFileAndEndNonZero)
{
    ASSERT_TRUE(WriteFileBytes(path("stats.stt"), StatFileBytes(Records())));
    // The same records under a .png name, so that drawing a chart over its own statistics file
    // passes the check of the ending and reaches the refusal meant here, with 1 instead of 2.
    ASSERT_TRUE(WriteFileBytes(path("stats.png"), StatFileBytes(Records())));
    // Records five years apart: by day that is more bars than a chart draws.
    ASSERT_TRUE(WriteFileBytes(path("years.stt"), StatFileBytes({MakeRecord(Day("2019-01-02"), 0, 1),
                                                                 MakeRecord(Day("2024-01-02"), 0, 1)})));
    struct Case
    {
        QStringList arguments;
        int exitCode;
        const char* said;
    };
    // The 1827 bars count both end days: from 2019-01-02 to 2024-01-02 are 5 * 365 days plus the
    // leap day of 2020, 1826, and one more for the first day.
    const Case cases[] = {
        {{"--chart", path("out.png"), "--stats", path("none.stt")}, 1, "none.stt"},
        {{"--chart", path("out.png"), "--stats", dir.path()}, 1, "cannot read"},
        {{"--chart", path("missing/out.png"), "--stats", path("stats.stt")}, 1, "cannot write"},
        {{"--chart", path("stats.png"), "--stats", path("stats.png")}, 1, "cannot write"},
        {{"--chart", path("out.png"), "--stats", path("stats.stt"), "--from", "2024-13-01", "--to",
          "2024-12-31"},
         2,
         "2024-13-01"},
        {{"--chart", path("out.png"), "--stats", path("stats.stt"), "--from", "2024-03-01", "--to",
          "2024-02-01"},
         2,
         "after"},
        {{"--chart", path("out.png"), "--stats", path("stats.stt"), "--to", "2024-02-01"}, 2, "--from"},
        {{"--chart", path("out.jpg"), "--stats", path("stats.stt")}, 2, ".png or .svg"},
        {{"--chart", path("out.png"), "--stats", path("stats.stt"), "--by", "year"}, 2, "'year'"},
        {{"--chart", path("out.png"), "--stats", path("years.stt"), "--by", "day"}, 2, "1827 bars"},
        {{"--export", path("out.png"), "--by", "week"}, 2, "--by goes with --chart"},
        {{"--export", path("out.csv"), "--chart", path("out.png")}, 2, "one at a time"},
        {{"--user", "ann"}, 2, "--export or --chart"},
    };
    for (const Case& c : cases) {
        const Run result = run(c.arguments);
        const std::string label = c.arguments.join(' ').toStdString();
        EXPECT_EQ(result.exitCode, c.exitCode) << label;
        EXPECT_TRUE(result.err.contains(c.said)) << label << ": " << result.err.constData();
        // Both names are checked after each case, because the cases use out.png as an export
        // target too and one names both files at once.
        EXPECT_FALSE(QFile::exists(path("out.png"))) << label;
        EXPECT_FALSE(QFile::exists(path("out.csv"))) << label;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"stats.png", "stats.stt", "years.stt"}))
        << "no temporary file is left behind";
    // One case above named this file as chart and statistics file at once, so its bytes must still
    // be the records.
    EXPECT_EQ(ReadFileBytes(path("stats.png")), StatFileBytes(Records()))
        << "the statistics file is untouched";
}
