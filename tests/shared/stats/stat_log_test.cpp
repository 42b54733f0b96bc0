/*
 * Tests what one logged action leads to: a 264-byte record in the primary file, the same record in
 * the tracker files that can take it, and one count for the action. The fixture joins a fixed
 * clock, a temporary program folder and a FakeEnvironment, which supplies the settings and gathers
 * the counter names. Tests set up m_env before they log, then look at the files on disk and at
 * m_env.counted.
 */
#include "FakeClock.h"
#include "FillUserAndComputer.h"
#include "PlantedFiles.h"
#include "StatActions.h"
#include "StatLog.h"
#include "TestFolders.h"
#include "qpro32.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

// What the settings give the statistics log, held in plain values.
class FakeEnvironment final : public StatLogEnvironment
{
public:
    QString logFile;
    // Nothing: the settings key cannot be opened.
    std::optional<std::vector<QString>> trackers = std::vector<QString>(32);
    // Counter names in the order they were reported; a name counted twice is in the list twice.
    std::vector<std::string> counted;

    QString logFileSetting() const override { return logFile; }
    std::optional<std::vector<QString>> trackerFiles() override { return trackers; }
    void countOutcome(const char* counterName) override { counted.emplace_back(counterName); }
};

class StatLogTest : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    qint64 sizeOf(const QString& name) const { return QFileInfo(path(name)).size(); }
    // The log works on m_env itself and not on a copy, which is how the tests can read
    // m_env.counted afterwards. The fixture's members therefore have to outlive the log.
    StatLog makeLog() { return StatLog(m_clock, m_dir.path(), m_env); }

    QTemporaryDir m_dir;
    FakeClock m_clock{QDateTime(QDate(2026, 3, 2), QTime(14, 5, 9))};
    FakeEnvironment m_env;
};

} // namespace

TEST_F(StatLogTest, BlankLogFileWritesOneRecordToKelvaraSttInTheProgramFolder)
{
    // A setting made of blanks alone counts as no setting, so the default name is used.
    m_env.logFile = QStringLiteral("   ");
    StatLog log = makeLog();
    EXPECT_EQ(log.PrimaryPath(), path("KELVARA.STT"));
    // Making the log and asking for its path must not create the file; the first record does.
    ASSERT_FALSE(QFile::exists(path("KELVARA.STT")));

    log.LogAction(StatAction::DelayOneMinute);

    const QByteArray bytes = ReadFileBytes(path("KELVARA.STT"));
    ASSERT_EQ(bytes.size(), 264);
    const StatRecord record = DecodeStatRecord(bytes.constData());
    EXPECT_EQ(record.Day, Date2Num("03-02-2026"));
    // Day 1 is 1 January 1980, hence the + 1: 2 March 2026 lies 16862 days later and is day 16863.
    EXPECT_EQ(record.Day, QDate(1980, 1, 1).daysTo(QDate(2026, 3, 2)) + 1);
    // Seconds since midnight: 50400 + 300 + 9 = 50709.
    EXPECT_EQ(record.Seconds, 14 * 3600 + 5 * 60 + 9);
    EXPECT_EQ(record.Action, 3);
    StatRecord names;
    // The names depend on the account and machine that run the test, so the expected ones come
    // from the same function instead of fixed text.
    FillUserAndComputer(names);
    EXPECT_EQ(record.UserName, names.UserName);
    EXPECT_EQ(record.ComputerName, names.ComputerName);
    EXPECT_EQ(m_env.counted, std::vector<std::string>{"StatDelay1Minute"});
}

TEST_F(StatLogTest, LogFileSettingIsUsedWithoutItsBlanks)
{
    m_env.logFile = QStringLiteral("  ") + path("mine.stt") + QStringLiteral(" ");
    makeLog().LogAction(StatAction::StretchNow);
    EXPECT_EQ(sizeOf("mine.stt"), 264);
    // The setting replaces the default file; it does not add a second one.
    EXPECT_FALSE(QFile::exists(path("KELVARA.STT")));
}

TEST_F(StatLogTest, TrackerFilesAreCopiesInOrderAndStopAtThirtyTwo)
{
    // "TrackerFile" 5 counts although 1 to 4 are blank; a 33rd value is
    // never a destination.
    m_env.trackers = std::vector<QString>(33);
    (*m_env.trackers)[1] = QStringLiteral("  ");
    (*m_env.trackers)[4] = path("five.stt");
    (*m_env.trackers)[31] = QStringLiteral(" ") + path("thirtytwo.stt");
    (*m_env.trackers)[32] = path("thirtythree.stt");

    makeLog().LogAction(StatAction::Cancelled);

    // The list counts from 0, so index 4 is "TrackerFile" 5 and index 31 is number 32, the last
    // one used.
    EXPECT_EQ(sizeOf("KELVARA.STT"), 264);
    EXPECT_EQ(sizeOf("five.stt"), 264);
    EXPECT_EQ(sizeOf("thirtytwo.stt"), 264);
    EXPECT_FALSE(QFile::exists(path("thirtythree.stt")));
    // The primary file and two copies. Blank entries must not leave a file under some odd name.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 3);
    EXPECT_EQ(ReadFileBytes(path("five.stt")), ReadFileBytes(path("KELVARA.STT")));
}

TEST_F(StatLogTest, PathNamedTwiceReceivesTheRecordTwice)
{
    (*m_env.trackers)[0] = path("KELVARA.STT");
    (*m_env.trackers)[2] = path("KELVARA.STT");
    makeLog().LogAction(StatAction::TimedOut);

    const QByteArray bytes = ReadFileBytes(path("KELVARA.STT"));
    // Written once as the primary file and once for each of the two trackers, 792 bytes in all.
    // Destinations are not checked for duplicates, but the action is counted once.
    ASSERT_EQ(bytes.size(), 3 * 264);
    EXPECT_EQ(bytes.mid(264, 264), bytes.left(264));
    EXPECT_EQ(bytes.mid(528, 264), bytes.left(264));
    EXPECT_EQ(m_env.counted.size(), 1u);
}

TEST_F(StatLogTest, UnusableDestinationIsSkippedAndNamedOnceOnStderr)
{
    // The log does not make the folders of a tracker path, so this destination fails on every
    // action.
    const QString missingFolder = path("no/such/folder/copy.stt");
    (*m_env.trackers)[0] = missingFolder;
    (*m_env.trackers)[1] = m_dir.path(); // a folder, not a file
    (*m_env.trackers)[2] = path("good.stt");
    StatLog log = makeLog();

    ::testing::internal::CaptureStderr();
    log.LogAction(StatAction::StretchNow);
    // A second action is needed to show that a path already reported stays silent while the good
    // destinations go on receiving records.
    log.LogAction(StatAction::DelayFiveMinutes);
    const std::string errors = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(sizeOf("KELVARA.STT"), 2 * 264);
    EXPECT_EQ(sizeOf("good.stt"), 2 * 264);
    EXPECT_EQ(m_env.counted, (std::vector<std::string>{"StatFinished", "StatDelay5Minute"}));

    // The message holds the path in the file system's encoding, so the search has to use the same
    // bytes.
    const std::string missing = QFile::encodeName(missingFolder).toStdString();
    const size_t first = errors.find(missing);
    ASSERT_NE(first, std::string::npos) << errors;
    EXPECT_EQ(errors.find(missing, first + 1), std::string::npos) << errors;
    // Each unusable path once: two lines for two runs of two bad paths.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 2) << errors;
}

TEST_F(StatLogTest, WithoutTheSettingsKeyOnlyThePrimaryFileIsWritten)
{
    m_env.trackers = std::nullopt;
    makeLog().LogAction(StatAction::StretchNow);
    EXPECT_EQ(sizeOf("KELVARA.STT"), 264);
    // A missing list differs from a list of blanks: the record is still written, but the action is
    // not counted.
    EXPECT_TRUE(m_env.counted.empty());
}

TEST_F(StatLogTest, EachActionCodeCountsInItsCounter)
{
    const struct
    {
        int16_t action;
        const char* counter;
    } cases[] = {
        {0, "StatNoAction"},     {1, "StatFinished"},     {2, "StatNoAction"},
        {3, "StatDelay1Minute"}, {4, "StatDelay5Minute"}, {5, "StatNoAction"},
        {6, "StatCancelled"},    {7, "StatNoAction"},     {-1, "StatNoAction"},
    };
    StatLog log = makeLog();
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        // Codes without a counter of their own, -1 and the timeout code 7 among them, fall to
        // StatNoAction. StatCounterName() has to agree with what the log counts.
        log.LogAction(c.action);
        expected.emplace_back(c.counter);
        EXPECT_STREQ(StatCounterName(c.action), c.counter) << c.action;
    }
    EXPECT_EQ(m_env.counted, expected);

    // The file holds the codes as given, in order.
    const QByteArray bytes = ReadFileBytes(path("KELVARA.STT"));
    // Unknown codes are recorded too: 9 cases make 9 * 264 = 2376 bytes.
    ASSERT_EQ(bytes.size(), 264 * qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(DecodeStatRecord(bytes.constData() + 264 * i).Action, cases[i].action);
}

TEST(StatActionNames, LanguageKeysOfTheActionCodes)
{
    EXPECT_STREQ(StatActionLanguageKey(0), "NA");
    EXPECT_STREQ(StatActionLanguageKey(1), "StretchNow");
    EXPECT_STREQ(StatActionLanguageKey(3), "StretchInOne");
    EXPECT_STREQ(StatActionLanguageKey(4), "StretchInFive");
    EXPECT_STREQ(StatActionLanguageKey(6), "CancelStretch");
    // Code 7 has a language key of its own, although it shares the StatNoAction counter.
    EXPECT_STREQ(StatActionLanguageKey(7), "TimedOut");
    // Unknown codes give a null pointer and not "NA", so a caller has to check the result before
    // using it as text.
    for (int16_t code : {2, 5, 8, -1})
        EXPECT_EQ(StatActionLanguageKey(code), nullptr) << code;
}

// A tracker file that is a FIFO (or a link another user planted) would
// hold kelvara's interface at the first record: it is refused at once, the
// other destinations still get the record, and the failure is passed on.
TEST_F(StatLogTest, ADestinationThatIsNoRegularFileIsRefusedAtOnceAndReported)
{
    ASSERT_TRUE(MakeFifo(path("pipe.stt")));
    (*m_env.trackers)[0] = path("pipe.stt");
    (*m_env.trackers)[1] = path("copy.stt");
    StatLog log = makeLog();
    std::vector<std::pair<QString, QString>> failures;
    log.setAppendFailureListener(
        [&](const QString& file, const QString& reason) { failures.emplace_back(file, reason); });

    ::testing::internal::CaptureStderr();
    log.LogAction(StatAction::StretchNow);
    log.LogAction(StatAction::Cancelled);
    const std::string said = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(sizeOf("KELVARA.STT"), 2 * 264);
    EXPECT_EQ(sizeOf("copy.stt"), 2 * 264);
    EXPECT_FALSE(QFileInfo(path("pipe.stt")).isFile()) << "the FIFO stays a FIFO";
    // The listener hears of the failure at both actions, whereas stderr names the path at the
    // first one only.
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].first, path("pipe.stt"));
    EXPECT_EQ(failures[0].second, QStringLiteral("it is not a regular file"));
    EXPECT_EQ(m_env.counted, (std::vector<std::string>{"StatFinished", "StatCancelled"}));
    const auto named = said.find("pipe.stt");
    EXPECT_NE(named, std::string::npos) << said;
    EXPECT_EQ(said.find("pipe.stt", named + 1), std::string::npos) << "named once on stderr: " << said;
}
