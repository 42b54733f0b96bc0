#include "AppendStatRecord.h"
#include "FillUserAndComputer.h"
#include "StatFileReader.h"
#include "TestFolders.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <string>
#include <sys/resource.h>

TEST(StatAppend, ConcurrentWritersNeverTearOrInterleaveRecords)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("KELVARA.STT");
    const int perWriter = 3000;
    const char tags[] = {'A', 'B', 'C'};

    std::vector<std::unique_ptr<QProcess>> writers;
    for (char tag : tags) {
        auto writer = std::make_unique<QProcess>();
        writer->setProcessChannelMode(QProcess::ForwardedChannels);
        writer->start(QStringLiteral(STAT_APPENDER_PATH),
                      {path, QString::number(perWriter), QString(QLatin1Char(tag))});
        writers.push_back(std::move(writer));
    }
    for (auto& writer : writers) {
        ASSERT_TRUE(writer->waitForFinished(120000));
        ASSERT_EQ(writer->exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(writer->exitCode(), 0);
    }

    EXPECT_EQ(QFileInfo(path).size(), qint64(perWriter) * int(std::size(tags)) * 264);
    StatFileReader reader(path);
    ASSERT_TRUE(reader.open());
    std::map<char, int> nextSeconds;
    StatRecord record;
    while (reader.next(record)) {
        const char tag = record.UserName[0];
        ASSERT_TRUE(tag == 'A' || tag == 'B' || tag == 'C') << "record " << reader.nextIndex() - 1;
        // A torn or interleaved record would mix bytes of two writers.
        ASSERT_EQ(std::string(record.UserName.data(), 128), std::string(128, tag));
        ASSERT_EQ(std::string(record.ComputerName.data(), 128), std::string(128, tag));
        ASSERT_EQ(record.Day, 16000);
        ASSERT_EQ(record.Action, 6);
        // Each writer's records appear in the order it wrote them.
        ASSERT_EQ(record.Seconds, nextSeconds[tag]++);
    }
    for (char tag : tags)
        EXPECT_EQ(nextSeconds[tag], perWriter) << tag;
}

TEST(StatAppend, WriteCutShortLeavesNoTornRecord)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("full.stt");
    StatRecord record;
    record.Day = 1;
    ASSERT_TRUE(AppendStatRecord(path, record));

    // A file-size limit 100 bytes above the first record lets a second
    // record be written only in part, as a full disk would.
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = 264 + 100;
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    QString reason;
    const bool appended = AppendStatRecord(path, record, &reason);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(appended);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(QFileInfo(path).size(), 264);

    // Later records line up again.
    ASSERT_TRUE(AppendStatRecord(path, record));
    EXPECT_EQ(QFileInfo(path).size(), 528);
}

TEST(StatAppend, IncompleteRecordAtTheEndIsCompletedBeforeTheNextOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("torn.stt");
    StatRecord first;
    first.Day = 100;
    first.Seconds = 0x01020304;
    SetUserAndComputer(first, "ann", "PC1");
    StatRecord next;
    next.Day = 200;
    const QByteArray whole = EncodeStatRecord(first);

    // Cut inside the names, and inside the numbers.
    for (int kept : {77, 3}) {
        ASSERT_TRUE(WriteFileBytes(path, whole + whole.left(kept)));
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(AppendStatRecord(path, next));
        const std::string note = ::testing::internal::GetCapturedStderr();

        QByteArray completed = whole.left(kept);
        while (completed.size() < 264)
            completed += completed.size() < 8 ? '\0' : ' ';
        EXPECT_EQ(ReadFileBytes(path), whole + completed + EncodeStatRecord(next)) << kept;
        EXPECT_NE(note.find(std::to_string(kept) + " of 264"), std::string::npos) << note;
    }
    // The first cut keeps the numbers of the interrupted record.
    ASSERT_TRUE(WriteFileBytes(path, whole + whole.left(77)));
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(AppendStatRecord(path, next));
    ::testing::internal::GetCapturedStderr();
    const StatRecord recovered = DecodeStatRecord(ReadFileBytes(path).constData() + 264);
    EXPECT_EQ(recovered.Day, 100);
    EXPECT_EQ(recovered.Seconds, 0x01020304);
    EXPECT_EQ(TrimmedName(recovered.UserName), QByteArray("ann"));
}
