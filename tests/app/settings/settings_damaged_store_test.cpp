/*
 * Starts the settings code on damaged or out-of-range input and checks what the program ends up
 * with. A test plants a store file or a defaults file, calls run to get the Settings, and compares
 * the fields. Some then save and run again, to show that damage neither spreads to other values
 * nor is lost from the file.
 */
#include "SettingsFixture.h"

#include <QDir>

#include <string>

namespace {

using DamagedStore = SettingsFixture;

// Lists the stores that were moved away as unreadable. The tests expect none, since a bad line
// must not cost the whole file.
QStringList setAside(const QString& storeFile)
{
    return QFileInfo(storeFile).dir().entryList({QStringLiteral("Kelvara.reg.unreadable-*")}, QDir::Files);
}

TEST_F(DamagedStore, ALineThatCannotBeReadCostsOnlyItsOwnValue)
{
    useStoreFixture("malformed-line.reg");
    testing::internal::CaptureStderr();
    Settings s = run(5);
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_EQ(s.Interval, 30) << "the default of the one value that cannot be read";
    EXPECT_EQ(s.NumStretches, 4);
    EXPECT_EQ(s.Sound, 0);
    EXPECT_FALSE(s.AskOptions);
    EXPECT_EQ(s.StatFinished, 42);
    EXPECT_EQ(s.StatCancelled, 7);
    EXPECT_EQ(s.StatDelay1Minute, 3);
    EXPECT_EQ(s.StatDelay5Minute, 2);
    EXPECT_EQ(s.StatNoAction, 9);
    EXPECT_EQ(s.SequenceCount, 2);
    EXPECT_EQ(s.Sequence[1], 4);
    const auto named = said.find("\"Interval\"=dword:zzzz");
    EXPECT_NE(named, std::string::npos) << said;
    EXPECT_EQ(said.find("\"Interval\"=dword:zzzz", named + 1), std::string::npos) << "named once: " << said;

    // A counted outcome and a full save keep the line as it stands.
    s.StatFinished += 1;
    {
        // The block ends the store's life before the file is read, so whatever it still holds is
        // saved by then.
        RegistryStore store(storeFile());
        SettingsContext context{s, store, programFolder()};
        SaveStatCounters(context);
        SaveSettings(context);
    }
    const QByteArray saved = ReadFileBytes(storeFile());
    EXPECT_TRUE(saved.contains("\r\n\"Interval\"=dword:zzzz\r\n")) << saved.constData();
    EXPECT_TRUE(setAside(storeFile()).isEmpty());

    // The bad line is still in the file, so this start may complain again; the output is caught
    // and dropped.
    testing::internal::CaptureStderr();
    const Settings again = run(5);
    testing::internal::GetCapturedStderr();
    // 42 from the file plus the one counted above.
    EXPECT_EQ(again.StatFinished, 43);
    EXPECT_EQ(again.StatNoAction, 9);
    EXPECT_EQ(again.NumStretches, 4);
    EXPECT_FALSE(again.AskOptions);
}

TEST_F(DamagedStore, ANameTheStoreCannotWriteBackIsRefusedWhenRead)
{
    useStoreFixture("name-with-line-break.reg");
    testing::internal::CaptureStderr();
    Settings s = run(5);
    save(s);
    const Settings next = run(5);
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_NE(said.find("Note\\nSecond line"), std::string::npos) << said;
    // The same checks run on the start before the save and the one after it. The cast is needed
    // because s is not const and next is, and the list needs a single pointer type.
    for (const Settings* start : {static_cast<const Settings*>(&s), &next}) {
        EXPECT_EQ(start->Interval, 45);
        EXPECT_EQ(start->StatFinished, 12);
        EXPECT_EQ(start->Sound, 0);
        EXPECT_FALSE(start->AskQuit);
    }
    EXPECT_TRUE(setAside(storeFile()).isEmpty());
    const QByteArray saved = ReadFileBytes(storeFile());
    EXPECT_TRUE(saved.contains("\r\n\"Note\\nSecond line\"=dword:00000001\r\n")) << saved.constData();
}

TEST_F(DamagedStore, StoredPositionsAreKeptWithinTheirLists)
{
    useStoreFixture("indexes-out-of-range.reg");
    const Settings above = run(5);
    // Values too high are cut to the upper limit, not reset to 0 or a default.
    EXPECT_EQ(above.CurrentSeq, 256);
    EXPECT_EQ(above.CurrentSound, 64);
    EXPECT_EQ(above.CurrentImageSeq, 128);

    // Now the lower side: anything negative, down to -32768, must become 0.
    editStore([](RegistryStore& r, RegistryHandle k) {
        r.WriteNumber(k, QStringLiteral("CurrentSeq"), -5);
        r.WriteNumber(k, QStringLiteral("CurrentSound"), -32768);
        r.WriteNumber(k, QStringLiteral("CurrentImageSeq"), -1);
    });
    const Settings below = run(5);
    EXPECT_EQ(below.CurrentSeq, 0);
    EXPECT_EQ(below.CurrentSound, 0);
    EXPECT_EQ(below.CurrentImageSeq, 0);
}

TEST_F(DamagedStore, PositionsOfTheDefaultsFileAreKeptWithinTheirLists)
{
    writeIni(
        "[Stretch]\r\nCurrentSeq=999\r\n[Sound]\r\nCurrentSound=-3\r\n[Splash]\r\nCurrentImageSeq=300\r\n");
    const Settings s = run(5);
    EXPECT_EQ(s.CurrentSeq, 256);
    EXPECT_EQ(s.CurrentSound, 0);
    EXPECT_EQ(s.CurrentImageSeq, 128);
    // The limited value is what gets stored: the 300 of the defaults file arrives as 128.
    EXPECT_EQ(storedNumber(QStringLiteral("CurrentImageSeq")), 128);
}

} // namespace
