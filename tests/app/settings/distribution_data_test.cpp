/*
 * Checks how ApplyDistributionData turns numbered 64-byte text records into settings: the interval
 * and stretch count, image display times, voice and music switches, and the minimum interval. Each
 * of those tests hands a sparse map of records to a shared helper, which applies them to a fresh
 * Settings and returns it for comparison. The last test covers the scrambled form of a single
 * record.
 */
#include "DistributionData.h"
#include "RegistryStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ApplyDistribution : public ::testing::Test
{
protected:
    // The texts and count are independent, so a test can supply a record and still state that it
    // was not read.
    Settings apply(const std::map<int, QByteArray>& records, int count, int16_t interval = 30)
    {
        Settings s;
        s.Interval = interval;
        s.NumStretches = 3;
        s.Sound = 2;
        s.VoiceInstruction = true;
        for (const auto& [k, text] : records)
            s.StretchInfo[k] = text.leftJustified(64, ' ');
        RegistryStore store(m_dir.filePath(QStringLiteral("unused.reg")));
        SettingsContext context{s, store, m_dir.path()};
        ApplyDistributionData(context, count);
        return s;
    }
    QTemporaryDir m_dir;
};

TEST_F(ApplyDistribution, DisplayTimesComeInThreeCharacterFields)
{
    // The text splits into "005", "010", "  7" and "abc", giving 5, 10, 7 and 0; record 36 starts
    // at image 16.
    Settings s = apply({{31, "005010  7abc"}, {36, "003"}}, 43);
    EXPECT_EQ(s.ImageSeconds[0], 5);
    EXPECT_EQ(s.ImageSeconds[1], 10);
    EXPECT_EQ(s.ImageSeconds[2], 7);
    EXPECT_EQ(s.ImageSeconds[3], 0);
    EXPECT_EQ(s.ImageSeconds[15], 0);
    EXPECT_EQ(s.ImageSeconds[16], 3);
    EXPECT_EQ(s.ImageSeconds[32], 0);

    // A wholly blank record 31 gives the first image 4, unlike the 0 that "abc" gave.
    s = apply({{31, ""}}, 43);
    EXPECT_EQ(s.ImageSeconds[0], 4);
}

TEST_F(ApplyDistribution, DefaultsOnlyWhenTheRecordsWereRead)
{
    const std::map<int, QByteArray> records{{13, "45"}, {22, "5"}};
    // A record takes effect once count exceeds its number: record 13 from 14, record 22 from 23.
    const struct
    {
        int count;
        int16_t interval;
        int16_t stretches;
    } cases[] = {{0, 30, 3}, {13, 30, 3}, {14, 45, 3}, {22, 45, 3}, {23, 45, 5}, {64, 45, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const Settings s = apply(records, c.count);
        EXPECT_EQ(s.Interval, c.interval);
        EXPECT_EQ(s.NumStretches, c.stretches);
    }
    EXPECT_EQ(apply({{13, "0"}}, 43).Interval, 30);
    EXPECT_EQ(apply({{13, "-5"}}, 43).Interval, 30);
    EXPECT_EQ(apply({{13, "99999"}}, 43).Interval, 30) << "beyond the field";
}

TEST_F(ApplyDistribution, SwitchesNeedExactlyNo)
{
    // Count 0 does not hold these switches back. Surrounding spaces are ignored, but case and
    // extra letters matter.
    Settings s = apply({{35, "  NO"}, {37, "NO  "}}, 0);
    EXPECT_FALSE(s.VoiceAvailable);
    EXPECT_FALSE(s.VoiceInstruction);
    EXPECT_FALSE(s.MusicAvailable);
    EXPECT_EQ(s.Sound, 0);

    s = apply({{35, "no"}, {37, "NOPE"}}, 0);
    EXPECT_TRUE(s.VoiceAvailable);
    EXPECT_TRUE(s.VoiceInstruction);
    EXPECT_TRUE(s.MusicAvailable);
    EXPECT_EQ(s.Sound, 2);
}

TEST_F(ApplyDistribution, MinimumIntervalRaisesTheInterval)
{
    // The minimum 20 lifts 15 to 20 and leaves 25 alone.
    Settings s = apply({{42, "20"}}, 0, 15);
    EXPECT_EQ(s.MinimumInterval, 20);
    EXPECT_EQ(s.Interval, 20);
    s = apply({{42, "20"}}, 0, 25);
    EXPECT_EQ(s.Interval, 25);
    s = apply({}, 0, 25);
    EXPECT_EQ(s.MinimumInterval, 0);
}

TEST(StretchInfoCache, IsPaddedOrCutToSixtyFourBytesAndScrambled)
{
    const QByteArray shortRecord("Veltrix");
    const QByteArray stored = ScrambledStretchInfo(shortRecord);
    ASSERT_EQ(stored.size(), 64);
    EXPECT_NE(stored.left(7), shortRecord);
    EXPECT_EQ(UnscrambledStretchInfo(stored), shortRecord.leftJustified(64, ' '));
    EXPECT_EQ(UnscrambledStretchInfo(ScrambledStretchInfo(QByteArray(70, 'x'))), QByteArray(64, 'x'));
    EXPECT_EQ(UnscrambledStretchInfo(ScrambledStretchInfo({})), QByteArray(64, ' '));
}

} // namespace
