/*
 * Runs the built klvpack as a separate process and gives tests its exit code and both output
 * streams. The fixture supplies a temporary folder for the files of a run, and the parser splits
 * what unpack prints for a stretch into fields and instructions that tests can compare.
 */
#pragma once

#include "TestFolders.h"

#include <QByteArray>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// One run of the built klvpack program.
struct KlvpackRun
{
    // Stays -1 when the program did not start, crashed or ran out of time.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline KlvpackRun RunKlvpack(const QStringList& args)
{
    QProcess process;
    process.start(BuiltProgramFolder() + QStringLiteral("/klvpack"), args);
    KlvpackRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        // The process must have ended before QProcess is destroyed, hence the second wait.
        process.kill();
        process.waitForFinished();
        run.err = "klvpack did not run to its end: " + process.errorString().toUtf8();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// What "klvpack unpack" shows of a stretch file: "name: value" lines, then
// "instructions:" and the instructions to the end.
struct UnpackedStretch
{
    QMap<QString, QString> fields;
    QString instructions;
};

inline UnpackedStretch ParseUnpackedStretch(const QByteArray& out)
{
    UnpackedStretch result;
    const QString text = QString::fromUtf8(out);
    const qsizetype marker = text.indexOf(QLatin1String("\ninstructions:\n"));
    // Without the marker, left(-1) returns the whole text, so all lines are still searched for
    // fields.
    const QStringList lines = text.left(marker).split(u'\n');
    for (const QString& line : lines) {
        const qsizetype colon = line.indexOf(QLatin1String(": "));
        if (colon > 0)
            result.fields.insert(line.left(colon), line.mid(colon + 2));
    }
    if (marker >= 0) {
        // 15 is the length of the marker with both its line ends.
        result.instructions = text.mid(marker + 15);
        // Removes a single line end, the one that closes the output.
        if (result.instructions.endsWith(u'\n'))
            result.instructions.chop(1);
    }
    return result;
}

// A test of the built klvpack with a folder of its own for input and output.
class KlvpackTest : public ::testing::Test
{
protected:
    // A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(QFileInfo(BuiltProgramFolder() + QStringLiteral("/klvpack")).isExecutable());
    }
    QString path(const QString& name) const { return m_folder.filePath(name); }
    QString writeInput(const QString& name, const QByteArray& bytes)
    {
        // ASSERT needs a function returning void, so this one can only note the failure.
        EXPECT_TRUE(WriteFileBytes(path(name), bytes));
        return path(name);
    }

    QTemporaryDir m_folder;
};
