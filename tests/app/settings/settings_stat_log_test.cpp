/*
 * Checks that SettingsStatLog works on the settings and the store of its context: the log file
 * name comes from the Settings in memory, the tracker names come from the store, and counting an
 * outcome changes both. Without a settings key the tracker list is absent rather than empty.
 */
#include "SettingsFixture.h"
#include "SettingsStatLog.h"

namespace {

using StatLogFromSettings = SettingsFixture;

TEST_F(StatLogFromSettings, TrackerFilesNeedTheSettingsKey)
{
    Settings s;
    s.LogFile = QStringLiteral("/stats/k.stt");
    RegistryStore store(storeFile());
    SettingsContext context{s, store, programFolder()};
    SettingsStatLog log(context);
    EXPECT_EQ(log.logFileSetting(), QStringLiteral("/stats/k.stt"));
    EXPECT_FALSE(log.trackerFiles().has_value());
    EXPECT_FALSE(QFile::exists(storeFile())) << "the key is not created for reading";

    editStore([](RegistryStore& r, RegistryHandle k) {
        r.WriteString(k, QStringLiteral("TrackerFile5"), QStringLiteral("  /copy/five.stt "));
        r.WriteString(k, QStringLiteral("TrackerFile33"), QStringLiteral("/never.stt"));
    });
    // The same log object now finds the names, so they are read at the call and not when it is
    // made. Place n lands at index n - 1, trimmed, and a missing one is an empty string.
    const auto files = log.trackerFiles();
    ASSERT_TRUE(files.has_value());
    ASSERT_EQ(files->size(), 32u);
    for (int n = 1; n <= 32; ++n)
        EXPECT_EQ((*files)[n - 1], n == 5 ? QStringLiteral("/copy/five.stt") : QString()) << n;
}

TEST_F(StatLogFromSettings, CountingStoresTheCounters)
{
    Settings s = run();
    s.StatCancelled = 4;
    // A counter at its largest value has to stay there, since one more would overflow.
    s.StatNoAction = INT32_MAX;
    RegistryStore store(storeFile());
    SettingsContext context{s, store, programFolder()};
    SettingsStatLog log(context);

    log.countOutcome("StatCancelled");
    log.countOutcome("StatNoAction");
    log.countOutcome("StatFinished");
    testing::internal::CaptureStderr();
    // An unknown name changes no counter checked here and is reported on stderr with the name in
    // it.
    log.countOutcome("StatBogus");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("StatBogus"), std::string::npos);

    EXPECT_EQ(s.StatCancelled, 5);
    EXPECT_EQ(s.StatNoAction, INT32_MAX);
    EXPECT_EQ(s.StatFinished, 1);
    EXPECT_EQ(storedNumber(QStringLiteral("StatCancelled")), 5);
    EXPECT_EQ(storedNumber(QStringLiteral("StatNoAction")), INT32_MAX);
    EXPECT_EQ(storedNumber(QStringLiteral("StatFinished")), 1);
}

} // namespace
