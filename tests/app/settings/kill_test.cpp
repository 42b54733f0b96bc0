// A program that records outcomes and saves settings, killed at random
// points a few hundred times: whatever it acknowledged must be there, the
// statistics file must hold whole records only (a torn one is cut back at
// the next append), and the settings store must always parse whole.

#include "AppendStatRecord.h"
#include "RegistryFileFormat.h"
#include "RegistryStore.h"
#include "SettingsKey.h"
#include "TestFolders.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <set>
#include <thread>

namespace {

struct Acknowledged
{
    std::set<long> records;
    long saves = 0;
    long lastSave = -1;
    long last = -1; // the highest number seen in any acknowledgement
};

void readAcknowledgements(const QByteArray& out, Acknowledged& ack)
{
    for (const QByteArray& line : out.split('\n')) {
        if (line.size() < 3)
            continue;
        const long i = line.mid(2).toLong();
        if (line[0] == 'r')
            ack.records.insert(i);
        else if (line[0] == 's') {
            ++ack.saves;
            ack.lastSave = std::max(ack.lastSave, i);
        }
        ack.last = std::max(ack.last, i);
    }
}

// The store parses with nothing skipped and holds a save at least as late
// as the last one acknowledged (a later one may have completed unseen).
void checkStore(const QString& path, long lastSave)
{
    if (lastSave < 0 && !QFileInfo::exists(path))
        return;
    QList<RegistryParseError> skipped;
    const auto tree = ParseRegistryFile(ReadFileBytes(path), nullptr, &skipped);
    ASSERT_TRUE(tree) << "the store is always a registry export";
    ASSERT_TRUE(skipped.isEmpty()) << "line " << skipped[0].line << ": " << skipped[0].text.toStdString();
    RegistryStore store(path);
    const RegistryHandle key = store.OpenKey(HKEY_CURRENT_USER, kSettingsKey);
    ASSERT_NE(key, 0u);
    const int32_t count = store.ReadNumber(key, QStringLiteral("Count"), -1);
    EXPECT_GE(count, lastSave);
    EXPECT_EQ(store.ReadString(key, QStringLiteral("Text"), QString()), QStringLiteral("value %1").arg(count))
        << "both values of one save arrive together";
    store.CloseKey(key);
}

TEST(KillTest, AKilledWriterLeavesWholeRecordsAndAParseableStore)
{
    constexpr int kKills = 300;
    QTemporaryDir dir;
    const QString stats = dir.filePath(QStringLiteral("KELVARA.STT"));
    const QString storeFile = dir.filePath(QStringLiteral("Veltrix/Kelvara.reg"));
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, 20000);

    Acknowledged ack;
    long first = 0; // where the next writer starts
    int tornTails = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int kill = 0; kill < kKills; ++kill) {
        QProcess writer;
        writer.start(QStringLiteral(KILL_WRITER), {stats, storeFile, QString::number(first)});
        ASSERT_TRUE(writer.waitForStarted(30000));
        // Killed at a random point once it is at work.
        ASSERT_TRUE(writer.waitForReadyRead(30000)) << writer.readAllStandardError().constData();
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished(30000));
        readAcknowledgements(writer.readAllStandardOutput(), ack);
        // Numbers go on after the last acknowledged, leaving out the one
        // that may have reached the file unacknowledged.
        first = std::max(first + 1, ack.last + 2);
        tornTails += static_cast<int>(writer.readAllStandardError().count("removed the"));
        checkStore(storeFile, ack.lastSave);
        if (HasFailure()) {
            ADD_FAILURE() << "after kill " << kill + 1 << " (seed " << seed << ")";
            return;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    // One more append, as the next break would make, cuts a torn tail back.
    StatRecord last;
    last.Day = 1;
    last.Seconds = static_cast<int32_t>(first);
    last.UserName = PadName("kill-writer");
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(AppendStatRecord(stats, last));
    tornTails +=
        static_cast<int>(::testing::internal::GetCapturedStderr().find("removed the") != std::string::npos);

    const QByteArray bytes = ReadFileBytes(stats);
    ASSERT_EQ(bytes.size() % StatRecord::kSize, 0) << "whole records only";
    std::set<long> present;
    long previous = -1;
    for (qsizetype at = 0; at < bytes.size(); at += StatRecord::kSize) {
        const StatRecord record = DecodeStatRecord(bytes.constData() + at);
        ASSERT_EQ(TrimmedName(record.UserName), QByteArray("kill-writer")) << "record " << at / 264;
        ASSERT_GT(record.Seconds, previous) << "record " << at / 264 << " is damaged or out of order";
        previous = record.Seconds;
        present.insert(record.Seconds);
    }
    for (long i : ack.records)
        ASSERT_TRUE(present.count(i)) << "acknowledged record " << i << " is missing (seed " << seed << ")";

    std::printf("kill test: %d kills in %.1f s (seed %u): %zu records acknowledged, %zu in the file, "
                "%d torn tails cut back; %ld saves acknowledged, the store parsed whole after every kill\n",
                kKills, seconds, seed, ack.records.size(), present.size(), tornTails, ack.saves);
}

} // namespace
