/*
 * Runs each program in kPrograms as a child process and checks its exit status, standard output
 * and standard error for --help, --version and an unknown option. RunBuilt launches the program
 * and returns an Outcome, which the tests then compare. The runs share no state, so their order
 * does not matter.
 */
#include "TestFolders.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// exitCode stays -1 unless the program ended normally, so a time-out or a crash matches neither 0
// nor 2.
struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a built program without a display, so answering the command line
// must not need one.
Outcome RunBuilt(const QString& program, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // An inherited platform such as offscreen would let a program start its GUI without a display
    // and hide that it needs one.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(BuiltProgramFolder() + QLatin1Char('/') + program, arguments);
    Outcome run;
    // This is also false when the program could not be started. The Outcome then goes back with -1
    // and empty texts.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // Qt defines the exit code only for a normal exit.
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

const char* const kPrograms[] = {"kelvara", "tallyvue", "unlatcher", "klvpack"};

} // namespace

TEST(SuiteCommandLine, HelpGoesToStandardOutputAndEndsWithZero)
{
    for (const char* program : kPrograms) {
        const Outcome run = RunBuilt(QLatin1String(program), {QStringLiteral("--help")});
        EXPECT_EQ(run.exitCode, 0) << program << run.err.toStdString();
        // Leaving out the first letter matches both "Usage" and "usage".
        EXPECT_TRUE(run.out.contains(QLatin1String("sage")) && run.out.contains(QLatin1String(program)))
            << program << ": " << run.out.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << program << ": " << run.err.toStdString();
    }
}

TEST(SuiteCommandLine, VersionPrintsTheSuitesVersion)
{
    const QString version = QStringLiteral(KELVARA_TEST_VERSION);
    for (const char* program : kPrograms) {
        const Outcome run = RunBuilt(QLatin1String(program), {QStringLiteral("--version")});
        EXPECT_EQ(run.exitCode, 0) << program << run.err.toStdString();
        // Only surrounding white space is forgiven, such as the final newline; any extra line
        // fails.
        EXPECT_EQ(run.out.trimmed(), QLatin1String(program) + QLatin1Char(' ') + version) << program;
    }
}

TEST(SuiteCommandLine, AnUnknownOptionGivesAnErrorAndTheUsageOnStandardErrorAndStatusTwo)
{
    for (const char* program : kPrograms) {
        const Outcome run = RunBuilt(QLatin1String(program), {QStringLiteral("--no-such-option")});
        EXPECT_EQ(run.exitCode, 2) << program;
        EXPECT_TRUE(run.err.contains(QLatin1String("no-such-option")))
            << program << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String("sage"))) << program << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << program << ": " << run.out.toStdString();
    }
}
