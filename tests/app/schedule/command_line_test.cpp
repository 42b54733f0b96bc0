/*
 * Tests how the program's arguments are read. ParseCommandLine looks for the three switches
 * anywhere in the line, whatever their case, while CheckCommandLine decides whether the program
 * runs, prints help or its version, or refuses an option. IsNtFamilyCode and the usage text are
 * checked alongside.
 */
#include "CommandLine.h"
#include "PlatformInfo.h"

#include <gtest/gtest.h>

TEST(CommandLine, SwitchesAreSubstringsOfTheUpperCasedLine)
{
    struct Case
    {
        QStringList args;
        // The expected flags are independent of each other; one argument such as "-STARTUP-FRAME"
        // can set two.
        bool demo, startup, frame;
    } cases[] = {
        {{}, false, false, false},
        {{"hello", "-startup", "world", "-demo"}, true, true, false},
        {{"-FRAMES"}, false, false, true},    // further letters still count
        {{"x-Demoy"}, true, false, false},    // no separator needed
        {{"-", "DEMO"}, false, false, false}, // split by a blank: no switch
        {{"-STARTUP-FRAME"}, false, true, true},
    };
    for (const Case& c : cases) {
        const CommandLineFlags f = ParseCommandLine(c.args);
        EXPECT_EQ(f.DemoMode, c.demo) << c.args.join(' ').toStdString();
        EXPECT_EQ(f.StartupMode, c.startup) << c.args.join(' ').toStdString();
        EXPECT_EQ(f.FrameMode, c.frame) << c.args.join(' ').toStdString();
    }
}

TEST(PlatformInfo, OnlyTheNtCodesCountAsTheNtFamily)
{
    const struct
    {
        int16_t family;
        // The accepted codes form a closed range from 4 to 6, so both neighbours, 3 and 7, are
        // tested.
        bool nt;
    } cases[] = {{0, false}, {1, false}, {2, false}, {3, false}, {4, true},
                 {5, true},  {6, true},  {7, false}, {-1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsNtFamilyCode(c.family), c.nt) << c.family;
}

TEST(CommandLine, HelpVersionAndUnknownOptionsAreSeenBeforeTheSwitches)
{
    struct Case
    {
        QStringList args;
        CommandLineRequest request;
        // The option to be named in the refusal. With several unknown ones it is the first, so
        // "-x" and not "--y"; for the other requests it stays empty.
        QString refused;
    } cases[] = {
        {{}, CommandLineRequest::Run, {}},
        {{"-STARTUP", "-demo", "-Framed", "words", "-"}, CommandLineRequest::Run, {}},
        {{"--startup"}, CommandLineRequest::Run, {}}, // holds the switch
        {{"--help"}, CommandLineRequest::Help, {}},
        {{"-STARTUP", "-h"}, CommandLineRequest::Help, {}},
        {{"--version"}, CommandLineRequest::Version, {}},
        {{"--bogus", "--help"}, CommandLineRequest::Help, {}}, // help wins
        {{"--bogus"}, CommandLineRequest::Refused, "--bogus"},
        {{"-STARTUP", "-x", "--y"}, CommandLineRequest::Refused, "-x"},
        {{"-HELP"}, CommandLineRequest::Refused, "-HELP"},
        // Qt's own options, with their values, are left to Qt.
        {{"-style", "fusion", "-platform=offscreen", "-reverse"}, CommandLineRequest::Run, {}},
        {{"-style"}, CommandLineRequest::Run, {}},
        // The language switch and its value, in both spellings.
        {{"--language", "de", "-STARTUP"}, CommandLineRequest::Run, {}},
        {{"--language=fr"}, CommandLineRequest::Run, {}},
    };
    for (const Case& c : cases) {
        // Help wins even after an unknown option, so the check cannot stop at the first argument
        // it does not know.
        const CommandLineCheck check = CheckCommandLine(c.args);
        EXPECT_EQ(check.request, c.request) << c.args.join(' ').toStdString();
        EXPECT_EQ(check.refused, c.refused) << c.args.join(' ').toStdString();
    }
}

TEST(CommandLine, UsageNamesEverySwitch)
{
    const QString usage = CommandLineUsage();
    // A new switch has to be added to this list as well, or its absence from the usage text goes
    // unnoticed.
    for (const char* name : {"-STARTUP", "-DEMO", "-FRAME", "--language", "--help", "--version"})
        EXPECT_TRUE(usage.contains(QLatin1String(name))) << name;
}
