/*
 * Checks RegistryStore, which keeps registry-style keys and typed values in one text file, through
 * a fixture that gives a test its own temporary folder. The usual path is to create or open a key,
 * write through its handle, close it, and then look at the file, the error code or a second store
 * opened on the same path. Closing matters because written values stay in memory until then, and
 * the save merges them with what the file holds by that time. Other tests plant damaged,
 * oversized, unreadable or non-regular files, or start a helper program that races or breaks off a
 * save.
 */
#include "PlantedFiles.h"
#include "RegistryStore.h"
#include "TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const QString kKey = QStringLiteral("Software\\Veltrix\\Kelvara");

// gtest builds a new fixture object for each test, so m_dir and the store file in it are not
// shared between tests. The Veltrix subfolder does not exist at the start; saving a store has to
// create it.
class RegistryStoreTest : public ::testing::Test
{
protected:
    QString storePath() const { return m_dir.filePath(QStringLiteral("Veltrix/Kelvara.reg")); }

    // Writes values through a handle of their own and closes it.
    void seed(const std::function<void(RegistryStore&, RegistryHandle)>& write)
    {
        // The store lives only inside this call, so what a test sees afterwards comes from the
        // file. A failed ASSERT in here leaves seed but not the test that called it, which then
        // runs on.
        RegistryStore store(storePath());
        const RegistryHandle key = store.CreateKey(HKEY_CURRENT_USER, kKey);
        ASSERT_NE(key, 0u);
        write(store, key);
        ASSERT_EQ(store.CloseKey(key), RegistryResult::Success);
    }

    // Finds the temporary files of saves that did not complete. It returns bare file names, so a
    // caller has to put the folder in front to read one. A missing folder gives an empty list.
    QStringList leftovers() const
    {
        return QDir(m_dir.filePath(QStringLiteral("Veltrix")))
            .entryList({QStringLiteral("Kelvara.reg.*")}, QDir::Files)
            .filter(QStringLiteral(".tmp-"));
    }

    QTemporaryDir m_dir;
};

TEST_F(RegistryStoreTest, ReadsFollowTheTypeRules)
{
    // The null at 10 with a letter after it shows whether a read stops early, and the blanks at
    // both ends show whether binary data is trimmed like text.
    QByteArray block(64, ' ');
    block[10] = '\0';
    block[11] = 'x';
    seed([&](RegistryStore& s, RegistryHandle k) {
        s.WriteNumber(k, QStringLiteral("Five"), 5);
        s.WriteNumber(k, QStringLiteral("Negative"), -7);
        s.WriteFlag(k, QStringLiteral("Off"), false);
        s.WriteString(k, QStringLiteral("TextOne"), QStringLiteral("1"));
        s.WriteString(k, QStringLiteral("Folder"), QStringLiteral("  /home/u/My Music  "));
        s.WriteString(k, QStringLiteral("Empty"), QString());
        s.WriteString(k, QStringLiteral("Blanks"), QStringLiteral("   "));
        s.WriteBinary(k, QStringLiteral("Block"), block);
        s.WriteBinary(k, QStringLiteral("OneByte"), QByteArray("A"));
        // The pairs 255/256 and 1024/1025 sit on either side of the read limits for text and
        // binary. Writing the longer ones still has to work, as the limit applies when reading.
        s.WriteString(k, QStringLiteral("Long255"), QString(255, QLatin1Char('a')));
        s.WriteString(k, QStringLiteral("Long256"), QString(256, QLatin1Char('a')));
        s.WriteBinary(k, QStringLiteral("Big1024"), QByteArray(1024, 'b'));
        s.WriteBinary(k, QStringLiteral("Big1025"), QByteArray(1025, 'b'));
    });

    // A second store on the same path, so the reads below go through the saved file and not
    // through the values the writing handle held.
    RegistryStore store(storePath());
    const RegistryHandle key = store.OpenKey(HKEY_CURRENT_USER, kKey);
    ASSERT_NE(key, 0u);
    const QString def = QStringLiteral("default");

    // One row of the table: a label for the failure message, a check that does the read, and the
    // error code that read must leave behind.
    struct Case
    {
        const char* what;
        std::function<bool()> holds;
        int32_t code;
    };
    // Defaults differ from the stored value where the value should be found, so a pass cannot come
    // from the default: dword 0 is read with true and must give false. A wrong type gives the
    // default with code 0, while data too long for the read gives the default with MoreData.
    const Case cases[] = {
        {"flag of dword 5 is true", [&] { return store.ReadFlag(key, QStringLiteral("Five"), false); }, 0},
        {"flag of dword 0 is false", [&] { return !store.ReadFlag(key, QStringLiteral("Off"), true); }, 0},
        {"flag of text 1 is the default",
         [&] {
             // Text "1" must come back as whichever default was passed, false and then true. One
             // default alone could not tell this from a text being converted to a flag.
             return !store.ReadFlag(key, QStringLiteral("TextOne"), false) &&
                    store.ReadFlag(key, QStringLiteral("TextOne"), true);
         },
         0},
        {"number of dword", [&] { return store.ReadNumber(key, QStringLiteral("Negative"), 0) == -7; }, 0},
        {"number of a missing value is the default",
         [&] { return store.ReadNumber(key, QStringLiteral("Nothing"), 42) == 42; },
         RegistryResult::FileNotFound},
        {"number of text is the default",
         [&] { return store.ReadNumber(key, QStringLiteral("TextOne"), 9) == 9; }, 0},
        {"number of a long text is the default (does not fit 4 bytes)",
         [&] { return store.ReadNumber(key, QStringLiteral("Folder"), 9) == 9; }, RegistryResult::MoreData},
        {"text is trimmed of spaces",
         [&] {
             // The two blanks at either end go, while the one inside "My Music" stays.
             return store.ReadString(key, QStringLiteral("Folder"), def) ==
                    QStringLiteral("/home/u/My Music");
         },
         0},
        {"empty text reads as the default",
         [&] { return store.ReadString(key, QStringLiteral("Empty"), def) == def; }, 0},
        {"text of blanks reads as empty",
         [&] { return store.ReadString(key, QStringLiteral("Blanks"), def).isEmpty(); }, 0},
        {"text of a number is the default",
         [&] { return store.ReadString(key, QStringLiteral("Five"), def) == def; }, 0},
        {"text of 255 characters fits",
         [&] { return store.ReadString(key, QStringLiteral("Long255"), def).size() == 255; }, 0},
        {"text of 256 characters does not fit",
         [&] { return store.ReadString(key, QStringLiteral("Long256"), def) == def; },
         RegistryResult::MoreData},
        {"binary keeps spaces and nulls",
         [&] { return store.ReadBinary(key, QStringLiteral("Block")) == block; }, 0},
        {"binary of one byte is empty",
         [&] { return store.ReadBinary(key, QStringLiteral("OneByte")).isEmpty(); }, 0},
        {"binary of text is empty",
         [&] { return store.ReadBinary(key, QStringLiteral("TextOne")).isEmpty(); }, 0},
        {"binary of 1024 bytes fits",
         [&] { return store.ReadBinary(key, QStringLiteral("Big1024")).size() == 1024; }, 0},
        {"binary of 1025 bytes does not fit",
         [&] { return store.ReadBinary(key, QStringLiteral("Big1025")).isEmpty(); },
         RegistryResult::MoreData},
        {"names are found regardless of case",
         [&] { return store.ReadNumber(key, QStringLiteral("fIVE"), 0) == 5; }, 0},
        {"a read through no handle gives the default",
         [&] { return store.ReadNumber(0, QStringLiteral("Five"), 3) == 3; }, RegistryResult::InvalidHandle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.holds());
        // Has to follow the check directly, since the next read replaces the code. Rows expecting
        // 0 after a row expecting MoreData or FileNotFound also prove that an old error does not
        // linger.
        EXPECT_EQ(store.LastRegistryError(), c.code);
    }
    // The store did not hand out 12345, so the write is refused. The same goes for a handle that
    // has been closed: the second CloseKey below must fail.
    EXPECT_EQ(store.WriteNumber(12345, QStringLiteral("X"), 1), RegistryResult::InvalidHandle);
    EXPECT_EQ(store.CloseKey(key), RegistryResult::Success);
    EXPECT_EQ(store.CloseKey(key), RegistryResult::InvalidHandle);
}

TEST_F(RegistryStoreTest, KeysExistOnlyOnceCreatedAndSaved)
{
    RegistryStore store(storePath());
    // No file exists yet. Asking for the key and opening it both report FileNotFound, and OpenKey
    // does not create what it misses.
    EXPECT_FALSE(store.KeyExists(HKEY_CURRENT_USER, kKey));
    EXPECT_EQ(store.LastRegistryError(), RegistryResult::FileNotFound);
    EXPECT_EQ(store.OpenKey(HKEY_CURRENT_USER, kKey), 0u);
    EXPECT_EQ(store.LastRegistryError(), RegistryResult::FileNotFound);

    const RegistryHandle created = store.CreateKey(HKEY_CURRENT_USER, kKey);
    ASSERT_NE(created, 0u);
    // Closing a created key saves it even though no value was written to it.
    EXPECT_EQ(store.CloseKey(created), RegistryResult::Success);
    EXPECT_TRUE(store.KeyExists(HKEY_CURRENT_USER, kKey));
    // Creating a key brings its parents into being, and lookup ignores case, so the parent is
    // found under another spelling. A subkey nobody created is not found.
    EXPECT_TRUE(store.KeyExists(HKEY_CURRENT_USER, QStringLiteral("software\\VELTRIX")));
    EXPECT_FALSE(store.KeyExists(HKEY_CURRENT_USER, QStringLiteral("Software\\Veltrix\\Kelvara\\Sub")));

    // A handle that only reads does not write the file.
    const RegistryHandle reader = store.OpenKey(HKEY_CURRENT_USER, kKey);
    store.ReadNumber(reader, QStringLiteral("X"), 0);
    // Removing the file while the handle is open makes a needless save visible: if CloseKey wrote
    // anything, the file would be back.
    QFile::remove(storePath());
    EXPECT_EQ(store.CloseKey(reader), RegistryResult::Success);
    EXPECT_FALSE(QFile::exists(storePath()));
}

TEST_F(RegistryStoreTest, WritesReachTheFileWhenTheHandleCloses)
{
    RegistryStore store(storePath());
    const RegistryHandle key = store.CreateKey(HKEY_CURRENT_USER, kKey);
    store.WriteNumber(key, QStringLiteral("Interval"), 30);
    // Neither CreateKey nor WriteNumber touches the disk. The file appears with CloseKey.
    EXPECT_FALSE(QFile::exists(storePath()));
    {
        // The handle sees its own writes at once.
        EXPECT_EQ(store.ReadNumber(key, QStringLiteral("Interval"), 0), 30);
    }
    EXPECT_EQ(store.CloseKey(key), RegistryResult::Success);
    const QByteArray bytes = ReadFileBytes(storePath());
    // Numbers are stored as eight lowercase hex digits: 30 is 0x1e, hence 0000001e.
    EXPECT_TRUE(bytes.contains("\"Interval\"=dword:0000001e")) << bytes.constData();
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(RegistryStoreTest, AStoreThatCannotBeReadIsNeitherReadNorWrittenOver)
{
    seed([](RegistryStore& s, RegistryHandle k) { s.WriteNumber(k, QStringLiteral("Interval"), 45); });
    const QByteArray before = ReadFileBytes(storePath());
    // QTemporaryDir makes its folder accessible to the owner alone, so other users must first be
    // let through. The subfolder is then opened for writing, which leaves the mode of the store
    // file itself as the one obstacle. Replacing the file would be possible there, and the store
    // must still refrain from it.
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.filePath(QStringLiteral("Veltrix"))).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(storePath()).constData(), 0), 0);

    // Root reads any file, so the check runs as an ordinary user then.
    const auto check = [&]() -> int {
        RegistryStore store(storePath());
        if (store.KeyExists(HKEY_CURRENT_USER, kKey))
            return 10;
        if (store.LastRegistryError() != RegistryResult::AccessDenied)
            return 11;
        // When OpenKey gives 0 as it should, CreateKey runs last, so the error tested next is the
        // one CreateKey left.
        if (store.OpenKey(HKEY_CURRENT_USER, kKey) != 0 || store.CreateKey(HKEY_CURRENT_USER, kKey) != 0)
            return 12;
        if (store.LastRegistryError() != RegistryResult::AccessDenied)
            return 13;
        return 0;
    };
    if (::geteuid() != 0) {
        EXPECT_EQ(check(), 0);
    } else {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group goes first, because after setuid the process no longer has the right to
            // change it. Leaving through _exit keeps the child from running the fixture's
            // destructor, which would delete the folder the parent still uses. Code 20 means the
            // user could not be changed.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(20);
            ::_exit(check());
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    ::chmod(QFile::encodeName(storePath()).constData(), 0600);
    // Reading works again now that the mode is restored, and the bytes must be those from before
    // the refused CreateKey.
    EXPECT_EQ(ReadFileBytes(storePath()), before);
}

TEST_F(RegistryStoreTest, ALineThatCannotBeReadIsSkippedNamedOnceAndKeptAcrossSaves)
{
    const QByteArray store = "Windows Registry Editor Version 5.00\r\n\r\n"
                             "[HKEY_CURRENT_USER\\Software\\Veltrix\\Kelvara]\r\n"
                             "\"Interval\"=dword:zzzz\r\n"
                             "\"StatFinished\"=dword:0000002d\r\n"
                             "\"Sound\"=dwor";
    ASSERT_TRUE(WriteFileBytes(storePath(), store));

    RegistryStore registry(storePath());
    // Capturing starts before the first access, because the complaints are written when the file
    // is loaded.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(registry.KeyExists(HKEY_CURRENT_USER, kKey));
    RegistryHandle key = registry.OpenKey(HKEY_CURRENT_USER, kKey);
    ASSERT_NE(key, 0u);
    // The good line between the two bad ones is still read: 0x2d is 45. Interval, whose line is
    // malformed, falls back to the 30 passed as default.
    EXPECT_EQ(registry.ReadNumber(key, QStringLiteral("StatFinished"), 0), 45);
    EXPECT_EQ(registry.ReadNumber(key, QStringLiteral("Interval"), 30), 30);
    registry.WriteNumber(key, QStringLiteral("StatCancelled"), 3);
    EXPECT_EQ(registry.CloseKey(key), RegistryResult::Success);
    // Opens the key once more after the save. The bad lines are still in the file, and this must
    // not name them a second time.
    key = registry.OpenKey(HKEY_CURRENT_USER, kKey);
    registry.CloseKey(key);
    const std::string said = testing::internal::GetCapturedStderr();
    for (const char* line : {"line 4 cannot be read (malformed dword value)", "line 6 cannot be read"}) {
        // Searching on from just behind the first match finds a repeated message, if there is one.
        const auto at = said.find(line);
        EXPECT_NE(at, std::string::npos) << said;
        EXPECT_EQ(said.find(line, at + 1), std::string::npos) << "named once: " << said;
    }
    EXPECT_NE(said.find("\"Interval\"=dword:zzzz"), std::string::npos) << said;

    // The save kept both lines as they stand and nothing was set aside.
    const QByteArray saved = ReadFileBytes(storePath());
    // The line endings in the pattern prove that the line stands whole and alone. The broken last
    // line now has an ending of its own, so values written after it do not run into it.
    EXPECT_TRUE(saved.contains("\r\n\"Interval\"=dword:zzzz\r\n")) << saved.constData();
    EXPECT_TRUE(saved.contains("\r\n\"Sound\"=dwor\r\n")) << saved.constData();
    EXPECT_TRUE(saved.contains("\"StatFinished\"=dword:0000002d")) << saved.constData();
    EXPECT_TRUE(saved.contains("\"StatCancelled\"=dword:00000003")) << saved.constData();
    EXPECT_TRUE(QDir(m_dir.filePath(QStringLiteral("Veltrix")))
                    .entryList({QStringLiteral("Kelvara.reg.unreadable-*")}, QDir::Files)
                    .isEmpty());
}

TEST_F(RegistryStoreTest, AFileThatIsNoStoreIsKeptAsideAndTheStoreStartsAfresh)
{
    const QByteArray notAStore = "[Settings]\r\nInterval=45\r\n";
    ASSERT_TRUE(WriteFileBytes(storePath(), notAStore));

    RegistryStore store(storePath());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.KeyExists(HKEY_CURRENT_USER, kKey));
    const std::string said = testing::internal::GetCapturedStderr();
    // The message has to give the line that ruled the file out and, as checked below, the name
    // under which it was kept.
    EXPECT_NE(said.find("is no settings store (line 1"), std::string::npos) << said;

    const QDir folder(m_dir.filePath(QStringLiteral("Veltrix")));
    const QStringList aside = folder.entryList({QStringLiteral("Kelvara.reg.unreadable-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(ReadFileBytes(folder.filePath(aside[0])), notAStore);
    EXPECT_NE(said.find(aside[0].toStdString()), std::string::npos);

    // A second one is kept under another name, never over the first.
    ASSERT_TRUE(WriteFileBytes(storePath(), "nonsense"));
    testing::internal::CaptureStderr();
    // This time CreateKey is the first to meet the bad file. It must set the file aside and still
    // give a usable handle, unlike a store that is denied or is not a regular file.
    const RegistryHandle key = store.CreateKey(HKEY_CURRENT_USER, kKey);
    testing::internal::GetCapturedStderr();
    ASSERT_NE(key, 0u);
    store.WriteNumber(key, QStringLiteral("Interval"), 20);
    EXPECT_EQ(store.CloseKey(key), RegistryResult::Success);
    EXPECT_EQ(folder.entryList({QStringLiteral("Kelvara.reg.unreadable-*")}, QDir::Files).size(), 2);
    EXPECT_EQ(ReadFileBytes(folder.filePath(aside[0])), notAStore);
    EXPECT_TRUE(store.KeyExists(HKEY_CURRENT_USER, kKey));
}

// A store of several MB was never written by kelvara; parsing it at every
// open would hold the start for long. It is set aside like any file that
// is no store.
TEST_F(RegistryStoreTest, AnAbsurdlyLargeStoreIsSetAside)
{
    // Header and key are valid, so size is the one reason left to reject this file.
    QByteArray big =
        "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Veltrix\\Kelvara]\r\n";
    // The current length goes into the name, which makes the names unique: the first is Value86,
    // as the two opening lines take 86 bytes. The loop stops one short line past the limit, which
    // is why the message says 4.0 MB.
    while (big.size() <= RegistryStore::kMaxStoreSize)
        big += "\"Value" + QByteArray::number(big.size()) + "\"=dword:00000001\r\n";
    ASSERT_TRUE(WriteFileBytes(storePath(), big));
    RegistryStore store(storePath());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.KeyExists(HKEY_CURRENT_USER, kKey));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("is no settings store (it is 4.0 MB, more than the 4 MB"), std::string::npos) << said;
    const QStringList aside = QDir(m_dir.filePath(QStringLiteral("Veltrix")))
                                  .entryList({QStringLiteral("Kelvara.reg.unreadable-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    // The file was moved, not copied, so its old place is free.
    EXPECT_FALSE(QFile::exists(storePath()));
}

// A FIFO (or another user's link) at the store's name is neither read,
// which would wait for ever, nor written over.
TEST_F(RegistryStoreTest, AStoreThatIsNoRegularFileIsNeitherReadNorReplaced)
{
    // The folder must exist before the FIFO can be made in it.
    QDir().mkpath(m_dir.filePath(QStringLiteral("Veltrix")));
    ASSERT_TRUE(MakeFifo(storePath()));
    RegistryStore store(storePath());
    std::vector<QString> failures;
    // The listener is set before the first access so that it hears of a failure on loading too.
    store.setSaveFailureListener([&](const QString& reason) { failures.push_back(reason); });
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.KeyExists(HKEY_CURRENT_USER, kKey));
    EXPECT_EQ(store.CreateKey(HKEY_CURRENT_USER, kKey), 0u);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot be read (it is not a regular file)"), std::string::npos) << said;
    // Still no regular file at this path, so nothing was put in place of the FIFO.
    EXPECT_FALSE(QFileInfo(storePath()).isFile());
    // Both KeyExists and CreateKey ran into the FIFO, yet the listener is told a single time.
    ASSERT_EQ(failures.size(), 1u) << "told once";
    EXPECT_TRUE(failures[0].contains(QLatin1String("not a regular file")));
}

TEST_F(RegistryStoreTest, AFailedSaveIsPassedOnWithItsReason)
{
    seed([](RegistryStore& s, RegistryHandle k) { s.WriteNumber(k, QStringLiteral("Interval"), 30); });
    RegistryStore store(storePath());
    std::vector<QString> failures;
    store.setSaveFailureListener([&](const QString& reason) { failures.push_back(reason); });
    const RegistryHandle key = store.OpenKey(HKEY_CURRENT_USER, kKey);
    ASSERT_NE(key, 0u);
    // The change is held by the open handle. The folder is taken away before the close, so the
    // failure strikes in the save and not in the open or the write.
    store.WriteNumber(key, QStringLiteral("Interval"), 45);
    // The store becomes a file nobody can replace: its folder is a file now.
    ASSERT_TRUE(QDir(m_dir.filePath(QStringLiteral("Veltrix"))).removeRecursively());
    ASSERT_TRUE(WriteFileBytes(m_dir.filePath(QStringLiteral("Veltrix")), "not a folder"));
    testing::internal::CaptureStderr();
    // The failure must show twice: as the result of CloseKey and as one call of the listener with
    // a reason that is not empty.
    EXPECT_NE(store.CloseKey(key), RegistryResult::Success);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_FALSE(failures[0].isEmpty());
}

TEST_F(RegistryStoreTest, AFolderThatCannotBeMadeGivesNoKey)
{
    // A regular file stands where the path needs a folder, so the folder cannot be created,
    // whoever runs the test. Looking for the key just says no; creating it gives handle 0 and
    // AccessDenied.
    ASSERT_TRUE(WriteFileBytes(m_dir.filePath(QStringLiteral("plainfile")), "x"));
    RegistryStore store(m_dir.filePath(QStringLiteral("plainfile/Kelvara.reg")));
    EXPECT_FALSE(store.KeyExists(HKEY_CURRENT_USER, kKey));
    EXPECT_EQ(store.CreateKey(HKEY_CURRENT_USER, kKey), 0u);
    EXPECT_EQ(store.LastRegistryError(), RegistryResult::AccessDenied);
}

// A helper process of its own, so the writers are real concurrent programs.
class StoreHelper
{
public:
    // Starts the program at once; its first argument picks the mode: hold, loop or crash.
    // SETTINGS_STORE_HELPER has to be a string literal given by the build. The helper's error
    // output goes straight to that of the test, which leaves standard output for waitForLine.
    explicit StoreHelper(const QStringList& args)
    {
        m_process.setProgram(QStringLiteral(SETTINGS_STORE_HELPER));
        m_process.setArguments(args);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
    }
    // Takes the next line of output and compares it without its line ending. The 30 seconds apply
    // to each wait for data, not to the whole call. A timeout or the end of the program gives
    // false.
    bool waitForLine(const QByteArray& line)
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(30000))
                return false;
        }
        return m_process.readLine().trimmed() == line;
    }
    void send(const QByteArray& line) { m_process.write(line + '\n'); }
    // A crash does not pass, whatever its exit code. Ask once per helper: waitForFinished returns
    // false for a process already known to have finished.
    bool finishedWith(int code)
    {
        return m_process.waitForFinished(60000) && m_process.exitStatus() == QProcess::NormalExit &&
               m_process.exitCode() == code;
    }
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
};

TEST_F(RegistryStoreTest, TwoProgramsSavingAtOnceKeepBothTheirValues)
{
    seed([](RegistryStore& s, RegistryHandle k) { s.WriteNumber(k, QStringLiteral("Interval"), 30); });

    // Both open the key before either saves: each saves over a file it read
    // before the other's save.
    StoreHelper first({QStringLiteral("hold"), storePath(), QStringLiteral("StatFinished"),
                       QStringLiteral("7"), QStringLiteral("CountdownLeft"), QStringLiteral("100")});
    StoreHelper second({QStringLiteral("hold"), storePath(), QStringLiteral("StatCancelled"),
                        QStringLiteral("3"), QStringLiteral("CountdownTop"), QStringLiteral("200")});
    // Both helpers must report their open key before either is told to close. Otherwise the second
    // could open after the first had saved, and there would be no conflict to test.
    ASSERT_TRUE(first.waitForLine("open"));
    ASSERT_TRUE(second.waitForLine("open"));
    first.send("close");
    second.send("close");
    ASSERT_TRUE(first.finishedWith(0));
    ASSERT_TRUE(second.finishedWith(0));

    // And many short saves racing each other.
    StoreHelper a({QStringLiteral("loop"), storePath(), QStringLiteral("A"), QStringLiteral("60")});
    // Nothing waits between the two starts, so the loops overlap. They use different names, which
    // means no value may be lost to the other program.
    StoreHelper b({QStringLiteral("loop"), storePath(), QStringLiteral("B"), QStringLiteral("60")});
    ASSERT_TRUE(a.finishedWith(0));
    ASSERT_TRUE(b.finishedWith(0));

    RegistryStore store(storePath());
    const RegistryHandle key = store.OpenKey(HKEY_CURRENT_USER, kKey);
    ASSERT_NE(key, 0u);
    EXPECT_EQ(store.ReadNumber(key, QStringLiteral("Interval"), 0), 30);
    EXPECT_EQ(store.ReadNumber(key, QStringLiteral("StatFinished"), 0), 7);
    EXPECT_EQ(store.ReadNumber(key, QStringLiteral("CountdownLeft"), 0), 100);
    EXPECT_EQ(store.ReadNumber(key, QStringLiteral("StatCancelled"), 0), 3);
    EXPECT_EQ(store.ReadNumber(key, QStringLiteral("CountdownTop"), 0), 200);
    // The expected numbers start at 1 and the default is 0, so a value lost in any round shows up
    // as 0.
    for (int i = 1; i <= 60; ++i) {
        EXPECT_EQ(store.ReadNumber(key, QStringLiteral("A%1").arg(i), 0), i);
        EXPECT_EQ(store.ReadNumber(key, QStringLiteral("B%1").arg(i), 0), i);
    }
    store.CloseKey(key);
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(RegistryStoreTest, AnUnchangedValueDoesNotOverwriteAnotherProgramsChange)
{
    seed([](RegistryStore& s, RegistryHandle k) { s.WriteNumber(k, QStringLiteral("Interval"), 30); });
    RegistryStore mine(storePath());
    const RegistryHandle key = mine.OpenKey(HKEY_CURRENT_USER, kKey);
    // Writing back the value the key had on opening counts as no change. The other program then
    // saves 50, and the close must add Sound = 2 while leaving that 50 alone.
    mine.WriteNumber(key, QStringLiteral("Interval"), 30); // same as when opened
    mine.WriteNumber(key, QStringLiteral("Sound"), 2);
    seed([](RegistryStore& s, RegistryHandle k) { s.WriteNumber(k, QStringLiteral("Interval"), 50); });
    ASSERT_EQ(mine.CloseKey(key), RegistryResult::Success);

    RegistryStore check(storePath());
    const RegistryHandle read = check.OpenKey(HKEY_CURRENT_USER, kKey);
    EXPECT_EQ(check.ReadNumber(read, QStringLiteral("Interval"), 0), 50);
    EXPECT_EQ(check.ReadNumber(read, QStringLiteral("Sound"), 0), 2);
    check.CloseKey(read);
}

TEST_F(RegistryStoreTest, ASaveKilledBeforeTheReplaceLeavesTheOldStore)
{
    seed([](RegistryStore& s, RegistryHandle k) {
        s.WriteNumber(k, QStringLiteral("Interval"), 30);
        s.WriteString(k, QStringLiteral("SoundDirectory"), QStringLiteral("/music"));
    });
    const QByteArray before = ReadFileBytes(storePath());

    StoreHelper crash(
        {QStringLiteral("crash"), storePath(), QStringLiteral("Interval"), QStringLiteral("99")});
    // Waits on the process directly, because finishedWith accepts a normal exit only and this
    // helper is meant to die.
    ASSERT_TRUE(crash.process().waitForFinished(30000));
    EXPECT_EQ(crash.process().exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(ReadFileBytes(storePath()), before);
    // It was stopped with its new contents written but not yet in place.
    const QStringList left = leftovers();
    ASSERT_EQ(left.size(), 1);
    // 99 is 0x63: the new value had reached the temporary file, while the store itself still has
    // its old bytes.
    EXPECT_TRUE(
        ReadFileBytes(m_dir.filePath(QStringLiteral("Veltrix/")) + left[0]).contains("dword:00000063"));

    // The next save works and clears what the stopped one left.
    seed([](RegistryStore& s, RegistryHandle k) { s.WriteNumber(k, QStringLiteral("Sound"), 1); });
    EXPECT_TRUE(leftovers().isEmpty());
    RegistryStore store(storePath());
    const RegistryHandle key = store.OpenKey(HKEY_CURRENT_USER, kKey);
    // 30 and not 99, so the leftover file was deleted without being taken over.
    EXPECT_EQ(store.ReadNumber(key, QStringLiteral("Interval"), 0), 30);
    EXPECT_EQ(store.ReadString(key, QStringLiteral("SoundDirectory"), QString()), QStringLiteral("/music"));
    EXPECT_EQ(store.ReadNumber(key, QStringLiteral("Sound"), 0), 1);
    store.CloseKey(key);
}

TEST_F(RegistryStoreTest, HandlesLeftOpenAreSavedWhenTheStoreGoes)
{
    {
        // There is no CloseKey in this block. The flag can reach the file only through the store's
        // destructor at the closing brace, and the store opened below reads it from there.
        RegistryStore store(storePath());
        const RegistryHandle key = store.CreateKey(HKEY_CURRENT_USER, kKey);
        store.WriteFlag(key, QStringLiteral("AskQuit"), true);
    }
    RegistryStore store(storePath());
    const RegistryHandle key = store.OpenKey(HKEY_CURRENT_USER, kKey);
    EXPECT_TRUE(store.ReadFlag(key, QStringLiteral("AskQuit"), false));
    store.CloseKey(key);
}

} // namespace
