/*
 * Runs the built birdsong program as a separate process and judges it by what a caller sees: exit
 * code, printed text and the files it leaves. Each test writes into its own temporary folder,
 * which is removed at the end, so runs cannot meet each other's files.
 */
#include "TestFolders.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The exit code stays -1 unless the program ended normally, so a failed start, a crash or a
// timeout matches no code expected here.
struct ToolRun
{
    int exitCode = -1;
    QString stdoutText;
    QString stderrText;
};

ToolRun birdsong(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(KELVARA_BIRDSONG), args);
    ToolRun run;
    // Waits at most 60 seconds; the output is read only after a normal end, when it is complete.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.stdoutText = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.stderrText = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

TEST(BirdSongProgram, WritesTheSameWaveOnEveryRunAndReportsTheSong)
{
    QTemporaryDir dir;
    const ToolRun one =
        birdsong({"great-tit", "--seed", "4", "--output", dir.filePath("one.wav"), "--print"});
    ASSERT_EQ(one.exitCode, 0) << one.stderrText.toStdString();
    EXPECT_TRUE(one.stdoutText.startsWith(QLatin1String("great-tit: "))) << one.stdoutText.toStdString();
    EXPECT_TRUE(one.stdoutText.contains(QLatin1String(" Hz"))) << one.stdoutText.toStdString();
    // This run leaves out --print, so the equal bytes below also show that printing does not
    // affect the wave.
    ASSERT_EQ(birdsong({"great-tit", "--seed", "4", "--output", dir.filePath("two.wav")}).exitCode, 0);
    ASSERT_EQ(birdsong({"great-tit", "--seed", "5", "--output", dir.filePath("three.wav")}).exitCode, 0);

    const QByteArray wave = ReadFileBytes(dir.filePath("one.wav"));
    EXPECT_TRUE(wave.startsWith("RIFF"));
    // Five seconds of 16-bit mono at 44100 Hz are 441000 bytes, and the header comes on top.
    EXPECT_GT(wave.size(), 5 * 44100 * 2);
    EXPECT_EQ(wave, ReadFileBytes(dir.filePath("two.wav")));
    EXPECT_NE(wave, ReadFileBytes(dir.filePath("three.wav")));
}

TEST(BirdSongProgram, RefusesASpeciesItDoesNotKnowAndWritesNothing)
{
    QTemporaryDir dir;
    const ToolRun run = birdsong({"dodo", "--output", dir.filePath("dodo.wav")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.stderrText.contains(QLatin1String("unknown species dodo")))
        << run.stderrText.toStdString();
    EXPECT_TRUE(run.stderrText.contains(QLatin1String("blackbird")));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    // A malformed argument gives 2, apart from the 1 for a well-formed request that cannot be met.
    EXPECT_EQ(birdsong({"wren", "--seed", "many", "--output", dir.filePath("wren.wav")}).exitCode, 2);
}

} // namespace
