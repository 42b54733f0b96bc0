#include "CommandLine.h"
#include "PlatformInfo.h"

#include <gtest/gtest.h>

TEST(CommandLine, SwitchesAreSubstringsOfTheUpperCasedLine)
{
    struct Case
    {
        QStringList args;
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
        bool nt;
    } cases[] = {{0, false}, {1, false}, {2, false}, {3, false}, {4, true},
                 {5, true},  {6, true},  {7, false}, {-1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsNtFamilyCode(c.family), c.nt) << c.family;
}
