#include "CommandLineExport.h"
#include "CsvExport.h"
#include "TestFolders.h"
#include "ViewerTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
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
    void SetUp() override
    {
        program = dir.filePath(QStringLiteral("prog"));
        ASSERT_TRUE(QDir().mkpath(program));
        ASSERT_TRUE(QFile::copy(QDir(BuiltProgramFolder()).filePath(QStringLiteral("tallyvue")),
                                QDir(program).filePath(QStringLiteral("tallyvue"))));
        ASSERT_TRUE(WriteTallyLanguage(program, kProgramLanguage));
    }

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    struct Run
    {
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };
    Run run(const QStringList& arguments) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QLatin1String(name));
        process.setProcessEnvironment(env);
        process.start(QDir(program).filePath(QStringLiteral("tallyvue")), arguments);
        Run result;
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

ActionNameBytes ProgramActionNames()
{
    return LoadActionNameBytes(TestLanguage(kProgramLanguage));
}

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
    };
    for (const Case& c : cases)
        EXPECT_EQ(WantsCommandLine(c.arguments), c.commandLine) << c.arguments.join(' ').toStdString();
}

TEST_F(CommandLine, ExportsTheStatisticsFileBesideItWithoutADisplay)
{
    ASSERT_TRUE(
        WriteFileBytes(QDir(program).filePath(QStringLiteral("KELVARA.STT")), StatFileBytes(Records())));
    const Run result = run({"--export", path("out.csv")});
    EXPECT_EQ(result.exitCode, 0) << result.err.constData();
    EXPECT_TRUE(result.err.isEmpty()) << result.err.constData();
    QByteArray expected;
    for (const StatRecord& r : Records())
        if (r.Day >= 1)
            expected += CsvLine(r, ProgramActionNames());
    EXPECT_EQ(ReadFileBytes(path("out.csv")), expected);
}

TEST_F(CommandLine, ExportsARangeFromAnotherFileLikeTheExportButton)
{
    ASSERT_TRUE(WriteFileBytes(path("collected.stt"), StatFileBytes(Records())));
    const Run result = run({"--export", path("out.csv"), "--stats", path("collected.stt"), "--from",
                            "2024-02-04", "--to", "2024-03-04"});
    EXPECT_EQ(result.exitCode, 0) << result.err.constData();

    ASSERT_EQ(ExportReport(path("collected.stt"), path("button.csv"), {Day("2024-02-04"), Day("2024-03-04")},
                           ProgramActionNames(), true)
                  .status,
              ExportStatus::Exported);
    EXPECT_EQ(ReadFileBytes(path("out.csv")), ReadFileBytes(path("button.csv")));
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
        EXPECT_FALSE(QFile::exists(path("out.csv"))) << label;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"stats.stt"}))
        << "no temporary file is left behind";
    EXPECT_EQ(ReadFileBytes(path("stats.stt")), StatFileBytes(Records()))
        << "the statistics file is untouched";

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
        EXPECT_TRUE(result.out.isEmpty());
    }
}

TEST_F(CommandLine, HelpListsTheOptions)
{
    const Run result = run({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    for (const char* option : {"--export <file>", "--stats <file>", "--from <date>", "--to <date>", "--help"})
        EXPECT_TRUE(result.out.contains(option)) << option << "\n" << result.out.constData();
}
