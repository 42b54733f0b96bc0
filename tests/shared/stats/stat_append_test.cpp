#include "AppendStatRecord.h"
#include "FillUserAndComputer.h"
#include "PlantedFiles.h"
#include "StatFileReader.h"
#include "TestFolders.h"

#include <QDir>
#include <QFile>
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

// Another user's link in a shared folder, a FIFO or a folder at the name:
// nothing is written, nothing is made, and nothing waits.
TEST(StatAppend, OnlyARegularFileOrAnOwnLinkTakesARecord)
{
    QTemporaryDir dir;
    const auto path = [&](const char* name) { return dir.filePath(QLatin1String(name)); };
    ASSERT_TRUE(MakeFifo(path("pipe.stt")));
    ASSERT_TRUE(QDir().mkdir(path("folder.stt")));
    ASSERT_TRUE(WriteFileBytes(path("victim"), "precious"));
    ASSERT_TRUE(MakeOwnLink(path("mine.stt"), path("own-link.stt")));
    const bool foreign = MakeForeignLink(path("victim"), path("planted.stt")) &&
                         MakeForeignLink(path("created-by-link"), path("dangling.stt"));
    StatRecord record;
    record.Day = 1;

    for (const char* refused : {"pipe.stt", "folder.stt", "planted.stt", "dangling.stt"}) {
        if (!foreign && QByteArray(refused) != "pipe.stt" && QByteArray(refused) != "folder.stt")
            continue; // only root can give a link to another user
        QString reason;
        EXPECT_FALSE(AppendStatRecord(path(refused), record, &reason)) << refused;
        EXPECT_FALSE(reason.isEmpty()) << refused;
    }
    EXPECT_EQ(ReadFileBytes(path("victim")), QByteArray("precious"));
    EXPECT_FALSE(QFile::exists(path("created-by-link")));
    EXPECT_FALSE(QFileInfo(path("pipe.stt")).isFile());

    // A link of one's own leads to the file it names.
    ASSERT_TRUE(AppendStatRecord(path("own-link.stt"), record));
    EXPECT_EQ(QFileInfo(path("mine.stt")).size(), 264);
}

// A writer killed while it wrote left 15 records and the first 136 bytes of
// the 16th (cut at a 4 KiB boundary, inside its names).
TEST(StatAppend, ATornTailIsCutBackBeforeTheNextRecord)
{
    const QByteArray torn =
        ReadFileBytes(SourceFolder() + QStringLiteral("/tests/shared/stats/fixtures/torn-at-4k.stt"));
    ASSERT_EQ(torn.size(), 4096);
    const QByteArray whole = torn.left(15 * 264);
    QTemporaryDir dir;
    const QString path = dir.filePath("torn.stt");
    StatRecord next;
    next.Day = 200;
    SetUserAndComputer(next, "bob", "PC2");

    // Cut inside the names, inside the numbers, and just before the end.
    for (int kept : {136, 3, 263}) {
        ASSERT_TRUE(WriteFileBytes(path, whole + torn.mid(whole.size()).left(kept) +
                                             QByteArray(std::max(0, kept - 136), 'x')));
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(AppendStatRecord(path, next));
        const std::string note = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(ReadFileBytes(path), whole + EncodeStatRecord(next)) << kept;
        EXPECT_NE(note.find("removed the " + std::to_string(kept) + " bytes"), std::string::npos) << note;
    }

    StatFileReader reader(path);
    ASSERT_TRUE(reader.open());
    StatRecord record;
    int count = 0;
    while (reader.next(record)) {
        ++count;
        EXPECT_GE(record.Day, 200) << "record " << count;
        EXPECT_EQ(TrimmedName(record.ComputerName).left(4),
                  count <= 15 ? QByteArray("DESK") : QByteArray("PC2"));
    }
    EXPECT_EQ(count, 16);
}
