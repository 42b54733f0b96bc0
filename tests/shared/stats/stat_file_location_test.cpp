/*
 * Checks where the statistics file goes: beside the program when that folder can be written,
 * otherwise in the user's data folder. The first three tests call the path helpers directly, while
 * the last one runs a StatLog and looks for the file on disk. DataHome redirects XDG_DATA_HOME, so
 * the tests that need it construct it before anything asks for the data folder.
 */
#include "FakeClock.h"
#include "StatFileLocation.h"
#include "StatLog.h"
#include "TestFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class NoSettings final : public StatLogEnvironment
{
public:
    QString logFileSetting() const override { return {}; }
    // No value stands for settings that cannot be opened, which leaves the primary file as the
    // sole destination.
    std::optional<std::vector<QString>> trackerFiles() override { return std::nullopt; }
    void countOutcome(const char*) override {}
};

// Points the user's data folder into a temporary folder for one test.
class DataHome
{
public:
    DataHome() : m_saved(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path()));
    }
    ~DataHome() { qputenv("XDG_DATA_HOME", m_saved); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_saved;
};

} // namespace

TEST(StatFileLocation, AWritableProgramFolderKeepsTheFileElseTheUsersDataFolderHasIt)
{
    const struct
    {
        // The test creates neither folder: the flag passed in decides which of the two paths comes
        // back.
        bool writable;
        const char* expected;
    } cases[] = {{true, "/opt/kv/KELVARA.STT"}, {false, "/home/u/.local/share/Veltrix/Kelvara/KELVARA.STT"}};
    for (const auto& c : cases)
        EXPECT_EQ(DefaultStatFilePath(QStringLiteral("/opt/kv"), c.writable,
                                      QStringLiteral("/home/u/.local/share/Veltrix/Kelvara")),
                  QLatin1String(c.expected))
            << c.writable;
}

TEST(StatFileLocation, TheDataFolderFollowsXdgDataHome)
{
    DataHome home;
    EXPECT_EQ(UserDataFolder(), home.path() + QStringLiteral("/Veltrix/Kelvara"));
}

TEST(StatFileLocation, OnlyAnExistingFolderCountsAsWritable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.filePath("file"), "x"));
    EXPECT_TRUE(IsWritableFolder(dir.path()));
    EXPECT_FALSE(IsWritableFolder(dir.filePath("file")));
    EXPECT_FALSE(IsWritableFolder(dir.filePath("missing")));
}

TEST(StatFileLocation, AProgramFolderThatCannotTakeTheFileSendsTheRecordToTheDataFolderItCreates)
{
    DataHome home;
    QTemporaryDir dir;
    // A program folder whose place is taken by a file cannot hold the
    // statistics file, like a folder owned by the system.
    const QString programFolder = dir.filePath("installed");
    ASSERT_TRUE(WriteFileBytes(programFolder, "not a folder"));
    FakeClock clock{QDateTime(QDate(2026, 3, 2), QTime(9, 0))};
    NoSettings settings;
    StatLog log(clock, programFolder, settings);

    log.LogAction(1);

    const QString expected = home.path() + QStringLiteral("/Veltrix/Kelvara/KELVARA.STT");
    EXPECT_EQ(log.PrimaryPath(), expected);
    // The temporary data folder starts out empty, so one whole record (264 bytes) at this path
    // also proves that both folder levels were made on the way.
    EXPECT_EQ(QFileInfo(expected).size(), 264);
}
