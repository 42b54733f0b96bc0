/*
 * Checks reading and writing of INI files: how sections and keys are matched, how texts are
 * trimmed, unquoted and cut, how numbers are parsed, and what a write leaves untouched. The
 * fixture writes one INI file before each test, and some tests replace it or work on a path of
 * their own. Single calls, a reader that is built once and a reader built from bytes are held to
 * the same answers. The later tests cover an oversized file, targets that are not regular files,
 * and where the configuration folder lies.
 */
#include "PlantedFiles.h"
#include "Profile.h"
#include "TestFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

class ProfileTest : public ::testing::Test
{
protected:
    // Nearly every line stands for one parsing rule: spaces around the value, paired and unpaired
    // quotes, signs, trailing letters, an empty value and a number too big for 32 bits. The
    // section [setup] comes back in another case after [ Other ], so Later is found only if a
    // lookup goes on past the first matching section.
    void SetUp() override
    {
        ASSERT_TRUE(WriteFileBytes(m_ini, "; settings written by hand\r\n"
                                          "[Setup]\r\n"
                                          "Interval = 45 \r\n"
                                          "ShowMessages=Yess\r\n"
                                          "Quoted = \"  spaced  \"\r\n"
                                          "Single='x'\r\n"
                                          "Half=\"open\r\n"
                                          "Neg=-12\r\n"
                                          "Plus= +7\r\n"
                                          "Junk=abc\r\n"
                                          "Lead=12abc\r\n"
                                          "Empty=\r\n"
                                          "Big=99999999999\r\n"
                                          "\r\n"
                                          "[ Other ]\r\n"
                                          "interval=99\r\n"
                                          "[setup]\r\n"
                                          "Later=1\r\n"));
    }

    QTemporaryDir m_dir;
    // Initialised from m_dir, so it must stay declared after it: members are constructed in order
    // of declaration.
    QString m_ini = m_dir.filePath(QStringLiteral("Kelvara.INI"));
};

TEST_F(ProfileTest, TextsFollowTheProfileRules)
{
    // The buffer size counts a terminating null, as in the Windows call: 4 cuts "Yess" to "Yes"
    // and 1 leaves nothing. Defaults are cut the same way and lose their trailing spaces. A key
    // that is present but empty gives an empty text, not the default.
    const struct
    {
        const char* section;
        const char* key;
        const char* defaultText;
        int buffer;
        const char* expected;
    } cases[] = {
        {"SETUP", "interval", "", 256, "45"},     {"Setup", "ShowMessages", "", 4, "Yes"},
        {"Setup", "ShowMessages", "", 1, ""},     {"Setup", "Quoted", "", 256, "  spaced  "},
        {"Setup", "Single", "", 256, "x"},        {"Setup", "Half", "", 256, "\"open"},
        {"Setup", "Empty", "dflt", 256, ""},      {"Setup", "Missing", "Yes  ", 256, "Yes"},
        {"Setup", "Missing", "abcdef", 4, "abc"}, {"Nowhere", "Interval", "none", 256, "none"},
        {"Other", "Interval", "", 256, "99"},     {"setup", "Later", "", 256, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ProfileString(QLatin1String(c.section), QLatin1String(c.key), QLatin1String(c.defaultText),
                                c.buffer, m_ini),
                  QLatin1String(c.expected));
    }
    EXPECT_EQ(ProfileString(QStringLiteral("Setup"), QStringLiteral("Interval"), QStringLiteral("d"), 256,
                            m_dir.filePath(QStringLiteral("missing.ini"))),
              QStringLiteral("d"));
}

TEST_F(ProfileTest, IntegersTakeTheLeadingNumber)
{
    // Parsing stops at the first character that cannot belong to the number, so 12abc gives 12 and
    // abc gives 0. 99999999999 is held at INT32_MAX instead of wrapping. Unlike for texts, an
    // empty value gives the default, here 77.
    const struct
    {
        const char* key;
        int32_t expected;
    } cases[] = {
        {"Interval", 45}, {"Neg", -12},    {"Plus", 7},        {"Junk", 0},   {"Lead", 12},
        {"Empty", 77},    {"Missing", 77}, {"Big", INT32_MAX}, {"Quoted", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ProfileInt(QStringLiteral("Setup"), QLatin1String(c.key), 77, m_ini), c.expected);
    }
}

TEST_F(ProfileTest, WritingAKeyKeepsTheRestOfTheFile)
{
    // The byte e9 is not valid UTF-8 here, so it survives only if the file is not recoded on the
    // way. The last line has no line break, which matters when a section is added after it.
    const QByteArray original =
        "[Setup]\r\nInterval=30\r\nName=Caf\xe9\r\n\r\n[PauseAni]\r\nstretch3=10\r\n\r\n[Tail]\r\nA=1";
    ASSERT_TRUE(WriteFileBytes(m_ini, original));

    // Section and key match without regard to case, and the spelling already in the file stays:
    // stretch3 gets the value 15 and no second key appears.
    EXPECT_TRUE(WriteProfileString(QStringLiteral("pauseani"), QStringLiteral("Stretch3"),
                                   QStringLiteral("15"), m_ini));
    // A new key goes directly after the last key of its section, ahead of the blank line that
    // separates it from [Tail].
    EXPECT_TRUE(WriteProfileString(QStringLiteral("PauseAni"), QStringLiteral("Stretch12"),
                                   QStringLiteral("20"), m_ini));
    // A missing section is added at the end. A=1 must first get its line break, or the new header
    // would run into it.
    EXPECT_TRUE(WriteProfileString(QStringLiteral("New"), QStringLiteral("Key"), QStringLiteral("v"), m_ini));
    EXPECT_EQ(ReadFileBytes(m_ini), QByteArray("[Setup]\r\nInterval=30\r\nName=Caf\xe9\r\n\r\n"
                                               "[PauseAni]\r\nstretch3=15\r\nStretch12=20\r\n\r\n"
                                               "[Tail]\r\nA=1\r\n[New]\r\nKey=v\r\n"));
    EXPECT_EQ(ProfileString(QStringLiteral("Setup"), QStringLiteral("Name"), QString(), 256, m_ini),
              QStringLiteral("Caf\u00e9"));
}

TEST_F(ProfileTest, WritingCreatesFileAndFolder)
{
    // The Veltrix folder does not exist yet, so the write has to create it along with the file.
    const QString ini = m_dir.filePath(QStringLiteral("Veltrix/Kelvara.INI"));
    EXPECT_TRUE(WriteProfileString(QStringLiteral("PauseAni"), QStringLiteral("Stretch7"),
                                   QStringLiteral("30"), ini));
    EXPECT_EQ(ReadFileBytes(ini), QByteArray("[PauseAni]\r\nStretch7=30\r\n"));
    EXPECT_EQ(ProfileInt(QStringLiteral("PauseAni"), QStringLiteral("Stretch7"), 0, ini), 30);

    testing::internal::CaptureStderr();
    // Written as it stands, this value would end its line and open a [Setup] section of its own.
    // It is refused, and the file keeps its earlier bytes.
    EXPECT_FALSE(WriteProfileString(QStringLiteral("PauseAni"), QStringLiteral("Stretch7"),
                                    QStringLiteral("1\r\n[Setup]\r\nInterval=1"), ini));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadFileBytes(ini), QByteArray("[PauseAni]\r\nStretch7=30\r\n"));
}

TEST_F(ProfileTest, OneReaderAnswersLikeTheSingleCalls)
{
    const ProfileReader reader(m_ini);
    for (const char* key : {"Interval", "ShowMessages", "Quoted", "Later", "Missing", "Neg", "Big"}) {
        for (const char* section : {"Setup", "SETUP", "Other", "None"}) {
            SCOPED_TRACE(std::string(section) + " " + key);
            const QString s = QLatin1String(section);
            const QString k = QLatin1String(key);
            // With room for five characters the quoted text is cut, so the comparison covers
            // cutting as well as lookup and defaults.
            EXPECT_EQ(reader.string(s, k, QStringLiteral("dflt  "), 6),
                      ProfileString(s, k, QStringLiteral("dflt  "), 6, m_ini));
            EXPECT_EQ(reader.integer(s, k, 5), ProfileInt(s, k, 5, m_ini));
        }
    }
    // The bytes alone give the same answers, and a key set reads back.
    const ProfileReader fromBytes = ProfileReader::fromBytes(ReadFileBytes(m_ini));
    EXPECT_EQ(fromBytes.integer(QStringLiteral("setup"), QStringLiteral("interval"), 0), 45);
    // Works on bytes in memory and leaves the file alone. Setup has an Interval too, and the
    // checks below show that its 45 stays while the one in Other becomes 7.
    const QByteArray changed = ProfileWithValue(ReadFileBytes(m_ini), QStringLiteral("Other"),
                                                QStringLiteral("Interval"), QStringLiteral("7"));
    EXPECT_EQ(
        ProfileReader::fromBytes(changed).integer(QStringLiteral("Other"), QStringLiteral("interval"), 0), 7);
    EXPECT_EQ(
        ProfileReader::fromBytes(changed).integer(QStringLiteral("Setup"), QStringLiteral("interval"), 0),
        45);
}

// A defaults file of several MB was never written for kelvara: reading it
// key by key would hold the first start for long. It is not read at all.
TEST_F(ProfileTest, AnAbsurdlyLargeFileIsNotRead)
{
    QByteArray big = "[Setup]\r\nInterval=45\r\n";
    // Fills up to exactly one byte over the limit with semicolons, which form a comment line. The
    // content would parse, so only the size explains the default 30 below.
    big += QByteArray(kMaxProfileSize + 1 - big.size(), ';');
    ASSERT_TRUE(WriteFileBytes(m_ini, big));
    testing::internal::CaptureStderr();
    const ProfileReader reader(m_ini);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(reader.integer(QStringLiteral("Setup"), QStringLiteral("Interval"), 30), 30);
    EXPECT_NE(said.find("is not read: it is 4.0 MB, more than the 4 MB"), std::string::npos) << said;
}

// The file is written by renaming a new one over it: never through a link
// another user planted, never over a FIFO.
TEST_F(ProfileTest, WritingRefusesWhatIsNoRegularFile)
{
    QTemporaryDir other;
    const QString fifo = other.filePath(QStringLiteral("Kelvara.INI"));
    ASSERT_TRUE(MakeFifo(fifo));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(WriteProfileString(QStringLiteral("PauseAni"), QStringLiteral("Stretch3"),
                                    QStringLiteral("9"), fifo));
    // Opening a FIFO for reading normally blocks until a writer appears, so this also shows that a
    // read returns at once with the default.
    EXPECT_EQ(ProfileInt(QStringLiteral("PauseAni"), QStringLiteral("Stretch3"), -1, fifo), -1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("not a regular file"), std::string::npos) << said;
    // Had the write renamed a new file over the path, it would now be a regular file.
    EXPECT_FALSE(QFileInfo(fifo).isFile());

    const QString victim = other.filePath(QStringLiteral("victim"));
    ASSERT_TRUE(WriteFileBytes(victim, "[PauseAni]\r\n"));
    const QString planted = other.filePath(QStringLiteral("planted.INI"));
    // This part runs only where MakeForeignLink succeeds; elsewhere the test ends without checking
    // links.
    if (MakeForeignLink(victim, planted)) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(WriteProfileString(QStringLiteral("PauseAni"), QStringLiteral("Stretch3"),
                                        QStringLiteral("9"), planted));
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(ReadFileBytes(victim), QByteArray("[PauseAni]\r\n"));
    }
}

TEST(WindowsDirectoryTest, FollowsTheConfigurationHome)
{
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/cfg");
    EXPECT_EQ(WindowsDirectory(), QStringLiteral("/tmp/cfg/Veltrix/"));
    // The XDG base directory rules call for relative paths to be ignored, so this gives the same
    // folder as an unset variable.
    qputenv("XDG_CONFIG_HOME", "relative/path");
    EXPECT_EQ(WindowsDirectory(), QDir::homePath() + QStringLiteral("/.config/Veltrix/"));
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(WindowsDirectory(), QDir::homePath() + QStringLiteral("/.config/Veltrix/"));
    qputenv("XDG_CONFIG_HOME", saved);
}

} // namespace
