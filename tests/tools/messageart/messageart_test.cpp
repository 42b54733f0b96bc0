/*
 * Runs the built messageart program with small lists written into a temporary folder and examines
 * its exit code, error text and output files. The hint command writes one bitmap, the bird command
 * a JPEG picture and, when asked, a bitmap preview. Good requests are run twice and must give
 * equal bytes; refused ones must leave no output behind. Files are checked both by their raw
 * header and by decoding them with Qt.
 */
#include "TestFolders.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// -1 stands until a normal exit supplies the real code, so a run that broke off cannot pass as a
// success or as a refusal.
struct ToolRun
{
    int exitCode = -1;
    QString stderrText;
};

ToolRun messageart(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(KELVARA_MESSAGEART), args);
    ToolRun run;
    // Covers a program that did not start, took more than 60 seconds or crashed.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.stderrText = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

int bitsPerPixel(const QByteArray& bmp)
{
    // The bit count is a 16-bit value at offset 28 of a BMP file, so at least 30 bytes are needed
    // to read it. Anything shorter or without the BM mark gives 0.
    return bmp.size() >= 30 && bmp.startsWith("BM") ? qFromLittleEndian<quint16>(bmp.constData() + 28) : 0;
}

QSize decodedSize(const QString& path, const QByteArray& format)
{
    // The format is passed in because a name such as SPLASH01.DAT does not tell it. If decoding
    // fails, the image is null and its size 0 by 0, which matches no expected size.
    QImageReader reader(path, format);
    const QImage image = reader.read();
    return image.size();
}

// One entry for each outcome: blink can be drawn, light has 160 words and is too long for its
// panel, and sudoku is a proper entry without a drawing.
const QByteArray kHints = "[blink]\n"
                          "title = Blink often\n"
                          "text = Blink fully and often.\n"
                          "[light]\n"
                          "title = Light from the side\n"
                          "text = " +
                          QByteArray("far too many words ").repeated(40) +
                          "\n"
                          "[sudoku]\n"
                          "title = Puzzles\n"
                          "text = There is no drawing of this.\n";

TEST(MessageArtProgram, WritesAHintAsATrueColourBitmapTheSameOnEveryRun)
{
    QTemporaryDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.filePath("hints.txt"), kHints));
    // The same request goes to two file names, so the comparison at the end also shows that the
    // name does not reach the contents.
    for (const char* name : {"SPLASH01.DAT", "again.DAT"}) {
        const ToolRun run = messageart({"hint", "--texts", dir.filePath("hints.txt"), "--drawing", "blink",
                                        "--output", dir.filePath(name)});
        ASSERT_EQ(run.exitCode, 0) << run.stderrText.toStdString();
    }
    const QByteArray bytes = ReadFileBytes(dir.filePath("SPLASH01.DAT"));
    EXPECT_TRUE(bytes.startsWith("BM"));
    // 24 bits per pixel means the colours are stored directly, without a palette.
    EXPECT_EQ(bitsPerPixel(bytes), 24);
    EXPECT_EQ(decodedSize(dir.filePath("SPLASH01.DAT"), "BMP"), QSize(480, 360));
    EXPECT_EQ(bytes, ReadFileBytes(dir.filePath("again.DAT")));
}

TEST(MessageArtProgram, RefusesAHintItCannotDrawAndWritesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.filePath("hints.txt"), kHints));
    // Three separate reasons to refuse: text that does not fit, an id without a drawing, and an id
    // missing from the list. The first two messages begin with the entry's id, which leads back to
    // the place in the list.
    struct Case
    {
        const char* drawing;
        const char* message;
    } const cases[] = {
        {"light", "[light]: \"Light from the side\" does not fit"},
        {"sudoku", "[sudoku]: there is no drawing \"sudoku\""},
        {"eye-level", "has no entry [eye-level]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawing);
        const ToolRun run = messageart({"hint", "--texts", dir.filePath("hints.txt"), "--drawing", c.drawing,
                                        "--output", dir.filePath("SPLASH02.DAT")});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.stderrText.contains(QLatin1String(c.message))) << run.stderrText.toStdString();
    }
    // Checked after all three refusals: the folder still holds the list and nothing else.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"hints.txt"});
}

TEST(MessageArtProgram, DrawsABirdsPictureAndPreviewTheSameOnEveryRun)
{
    QTemporaryDir dir;
    // The dodo is listed properly but has no drawing, so its refusal below comes from the drawing
    // step and not from reading the list.
    ASSERT_TRUE(WriteFileBytes(dir.filePath("birds.txt"),
                               "[wren]\nname = Wren\nlatin = Troglodytes troglodytes\n"
                               "[dodo]\nname = Dodo\n"));
    // The two runs differ only in their output names, and both the picture and the preview are
    // compared afterwards.
    for (const char* name : {"Wren", "Again"}) {
        const ToolRun run = messageart({"bird", "--list", dir.filePath("birds.txt"), "--bird", "wren",
                                        "--picture", dir.filePath(QStringLiteral("%1.jpg").arg(name)),
                                        "--preview", dir.filePath(QStringLiteral("%1.bmp").arg(name))});
        ASSERT_EQ(run.exitCode, 0) << run.stderrText.toStdString();
    }
    EXPECT_EQ(decodedSize(dir.filePath("Wren.jpg"), "JPEG"), QSize(480, 360));
    const QByteArray preview = ReadFileBytes(dir.filePath("Wren.bmp"));
    EXPECT_EQ(bitsPerPixel(preview), 24);
    EXPECT_EQ(decodedSize(dir.filePath("Wren.bmp"), "BMP"), QSize(160, 120));
    EXPECT_EQ(ReadFileBytes(dir.filePath("Wren.jpg")), ReadFileBytes(dir.filePath("Again.jpg")));
    EXPECT_EQ(preview, ReadFileBytes(dir.filePath("Again.bmp")));

    // Leaves out --preview, which shows that the missing drawing is reported for a picture alone.
    const ToolRun dodo = messageart({"bird", "--list", dir.filePath("birds.txt"), "--bird", "dodo",
                                     "--picture", dir.filePath("Dodo.jpg")});
    EXPECT_EQ(dodo.exitCode, 1);
    EXPECT_TRUE(dodo.stderrText.contains(QLatin1String("no drawing of the bird \"dodo\"")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Dodo.jpg")));
}

} // namespace
