/*
 * Checks that the clip behind a data file's header is copied into a fresh temporary file, how
 * temporary files are named and protected, and how null-padded text is cleaned. The tests that
 * make files create a PrivateTempFolder before the call, because the new files land there and
 * counting them reveals leftovers. Clips and plain temporary files share one naming rule, so both
 * go through the same name check.
 */
#include "ClipExtraction.h"
#include "PrivateTempFolder.h"
#include "StretchFileBuilder.h"
#include "TempFiles.h"
#include "TestFolders.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The process id in the name keeps the files of processes running at the same time apart.
void expectClipFileName(const QString& path, const PrivateTempFolder& temp)
{
    const QFileInfo info(path);
    EXPECT_EQ(info.absolutePath(), QDir(temp.path()).absolutePath()) << qPrintable(path);
    // "KLV", the id of the process that made it, "_", six characters.
    const QString owner = QStringLiteral("KLV%1_").arg(QCoreApplication::applicationPid());
    EXPECT_TRUE(info.fileName().startsWith(owner)) << qPrintable(path);
    // For process id 1234 the name has 8 + 6 + 4 = 18 characters, the last four being .Avi.
    EXPECT_EQ(info.fileName().size(), owner.size() + 6 + 4) << qPrintable(path);
    EXPECT_TRUE(info.fileName().endsWith(QLatin1String(".Avi"))) << qPrintable(path);
}

TEST(ExtractClip, CopiesEverythingAfterTheHeaderExactly)
{
    // 10 000 bytes: two whole chunks and a part; 498 908: a file of 500 000.
    for (const int clipSize : {10000, 498908, 4096, 1}) {
        // A new folder for each size keeps the file count below at 1.
        PrivateTempFolder temp;
        ASSERT_TRUE(temp.isValid());
        // The data file lives in a folder of its own, so only what ExtractClip makes is counted in
        // temp.
        QTemporaryDir program;
        const QString data = program.filePath(QStringLiteral("KELVRA01.dat"));
        const QByteArray clip = PatternBytes(clipSize, clipSize);
        ASSERT_TRUE(WriteFileBytes(data, StretchFileBytes("Title", "Block", 30, clip)));
        // Confirms the header length the copy must skip: 1092 + 498908 = 500000.
        ASSERT_EQ(QFileInfo(data).size(), 1092 + clipSize);

        const QString extracted = ExtractClip(data);
        ASSERT_FALSE(extracted.isEmpty()) << clipSize;
        expectClipFileName(extracted, temp);
        // Comparing inside EXPECT_TRUE makes a mismatch report the clip size instead of printing
        // up to 498908 bytes.
        EXPECT_TRUE(ReadFileBytes(extracted) == clip) << clipSize;
        EXPECT_EQ(temp.files().size(), 1) << "no companion or partial file left";
    }
}

TEST(ExtractClip, AFileOfOnlyTheHeaderGivesAnEmptyClip)
{
    PrivateTempFolder temp;
    ASSERT_TRUE(temp.isValid());
    QTemporaryDir program;
    const QString data = program.filePath(QStringLiteral("KELVRA01.dat"));
    ASSERT_TRUE(WriteFileBytes(data, StretchFileBytes("Title", "Block", 30, {})));
    const QString extracted = ExtractClip(data);
    // An empty path means failure, so a clip of no bytes must still come back as the path of a
    // real, empty file.
    ASSERT_FALSE(extracted.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(extracted));
    EXPECT_EQ(QFileInfo(extracted).size(), 0);
}

TEST(ExtractClip, AMissingDataFileGivesNothingAndLeavesNoFile)
{
    PrivateTempFolder temp;
    ASSERT_TRUE(temp.isValid());
    QTemporaryDir program;
    // The data file is never written, and the failure must not leave a reserved temporary file
    // behind.
    EXPECT_TRUE(ExtractClip(program.filePath(QStringLiteral("KELVRA01.dat"))).isEmpty());
    EXPECT_TRUE(temp.files().isEmpty());
}

TEST(MakeTempFileName, ManyCallsGiveDistinctNewFiles)
{
    PrivateTempFolder temp;
    ASSERT_TRUE(temp.isValid());
    QSet<QString> names;
    for (int i = 0; i < 1000; ++i) {
        const QString name = MakeTempFileName(QStringLiteral("Avi"));
        ASSERT_FALSE(name.isEmpty()) << i;
        expectClipFileName(name, temp);
        // The file already exists when its name is returned, which reserves the name against later
        // calls.
        EXPECT_TRUE(QFileInfo(name).isFile()) << qPrintable(name);
        EXPECT_EQ(QFileInfo(name).size(), 0);
        // The set drops duplicates, so it reaches 1000 only if no name came twice.
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 1000);
    EXPECT_EQ(temp.files().size(), 1000) << "one file per name, no .tmp companions";
}

TEST(MakeTempFileName, OnlyTheOwnerCanReadTheFile)
{
    PrivateTempFolder temp;
    ASSERT_TRUE(temp.isValid());
    const QString name = MakeTempFileName(QStringLiteral("Avi"));
    ASSERT_FALSE(name.isEmpty());
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    // The mask holds the read and write bits of group and others, and a single one of them set
    // fails the check.
    EXPECT_FALSE(QFileInfo(name).permissions() & others);
}

TEST(MakeTempFileName, TheExtensionEndsTheName)
{
    PrivateTempFolder temp;
    ASSERT_TRUE(temp.isValid());
    // A leading dot is accepted but not doubled, and an empty extension falls back to .tmp.
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("Avi"), QStringLiteral(".Avi")},
        {QStringLiteral(".Avi"), QStringLiteral(".Avi")},
        {QStringLiteral("wav"), QStringLiteral(".wav")},
        {QString(), QStringLiteral(".tmp")},
    };
    for (const auto& [extension, ending] : cases) {
        const QString name = MakeTempFileName(extension);
        EXPECT_TRUE(QFileInfo(name).fileName().startsWith(QLatin1String("KLV"))) << qPrintable(name);
        EXPECT_TRUE(name.endsWith(ending)) << qPrintable(name) << " " << qPrintable(extension);
        EXPECT_FALSE(name.endsWith(QLatin1String("..Avi"))) << qPrintable(name);
    }
    // An extension cannot lead the file out of the temporary folder.
    EXPECT_TRUE(MakeTempFileName(QStringLiteral("/../../x")).isEmpty());
    // Only the four cases above made a file; the refused extension left none.
    EXPECT_EQ(temp.files().size(), 4);
}

TEST(StripNulls, TurnsNullsIntoSpacesAndTrimsSpaces)
{
    // The lengths are explicit because fromUtf16 would otherwise stop at the first null: 13
    // characters and 3 nulls make 16. Inner double spaces and outer tabs stay, as only spaces at
    // the ends are trimmed.
    const std::vector<std::pair<QString, QString>> cases = {
        {QString::fromUtf16(u"/tmp/KLV1.tmp\0\0\0", 16), QStringLiteral("/tmp/KLV1.tmp")},
        {QString::fromUtf16(u"\0 a\0b ", 6), QStringLiteral("a b")},
        {QStringLiteral("  a  b  "), QStringLiteral("a  b")},
        {QString::fromUtf16(u"\0\0", 2), QString()},
        {QString(), QString()},
        {QStringLiteral("\tx\t"), QStringLiteral("\tx\t")},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(StripNulls(text), expected) << qPrintable(expected);
}

} // namespace
