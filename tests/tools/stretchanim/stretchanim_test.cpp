/*
 * Checks the stretch animation program from outside and the stretch content that goes with it. The
 * program tests write a description into a temporary folder, run the program as a child process
 * and compare the clip and bitmap it leaves with what Motion and FigurePainter give for the same
 * text in this process. The bundled tests parse the descriptions in the source folder and hold
 * their timing and movement to common limits. The last one reads the sounds, voices and previews
 * in the program folder, finding the names of the voices and previews through those same
 * descriptions.
 */
#include "FigurePainter.h"
#include "Motion.h"
#include "StretchDescription.h"
#include "TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <map>

namespace {

// At 15 frames a second this rests on frames 0-3, reaches the held pose on frame 9, holds it to
// frame 18 and is back at the start on frame 24, so the loop has 24 frames. The tests below rely
// on these numbers: pause1 = 9 is the first held frame, and the preview is expected at 13, the
// middle of 9-18 rounded down.
const QByteArray kShrug = R"(title = Shrug
duration = 15
standing = no
pause1 = 9
pause-seconds = 3
instructions = Lift your shoulders, hold, and let them drop.
pose 0   0.2
pose 0.4 0.6 pause shoulders.up=8 head.tilt=20
return 0.4
)";

// The folders the build works in; the test environment names them, and
// the build's own settings stand in where it does not.
QString sourceFolder()
{
    const QString named = SourceFolder();
    return named.isEmpty() ? QStringLiteral(KELVARA_TEST_SOURCE_DIR) : named;
}

QString programFolder()
{
    const QString named = BuiltProgramFolder();
    return named.isEmpty() ? QStringLiteral(KELVARA_TEST_BIN_DIR) : named;
}

struct ProgramRun
{
    // Stays -1 when the program did not start, ran too long or crashed, so a test expecting 0 or 1
    // fails in those cases as well.
    int exitCode = -1;
    QString stderrText;
};

ProgramRun runProgram(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    ProgramRun run;
    // The exit status is checked because an exit code means nothing after a crash. If the time
    // runs out, the QProcess destructor kills the child on return.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.stderrText = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// The stream and container of a clip as ffprobe decodes it, frame by frame.
std::map<QString, QString> probe(const QString& clip)
{
    QProcess process;
    // -count_frames makes ffprobe decode the whole stream, which is what fills nb_read_frames; the
    // container need not state the true number. noprint_wrappers leaves plain key=value lines for
    // the loop below.
    process.start(QStringLiteral(KELVARA_FFPROBE),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                   QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                   QStringLiteral("stream=codec_name,width,height,r_frame_rate,avg_frame_rate,nb_read_frames:"
                                  "format=format_name"),
                   QStringLiteral("-of"), QStringLiteral("default=noprint_wrappers=1"), clip});
    // The result of the wait is not looked at: without output the map stays empty, and a lookup
    // then gives an empty string that matches none of the expected values.
    process.waitForFinished(60000);
    std::map<QString, QString> fields;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        const int equals = line.indexOf('=');
        // Skips the empty piece after the last newline and any line without a key before the
        // equals sign.
        if (equals > 0)
            fields[QString::fromLatin1(line.left(equals))] =
                QString::fromLatin1(line.mid(equals + 1)).trimmed();
    }
    return fields;
}

StretchDescription parse(const QByteArray& text)
{
    QString error;
    const auto d = ParseStretchDescription(text, &error);
    EXPECT_TRUE(d) << error.toStdString();
    return d.value_or(StretchDescription{});
}

int bmpBitsPerPixel(const QByteArray& bmp)
{
    // The bit count takes bytes 28 and 29, after the 14-byte file header and 14 bytes of the info
    // header, so at least 30 bytes are needed. Anything else gives 0, which no test accepts as 24.
    if (bmp.size() < 30 || !bmp.startsWith("BM"))
        return 0;
    return qFromLittleEndian<quint16>(bmp.constData() + 28);
}

TEST(StretchAnimProgram, DrawsAnMjpegAviOfTheWholeLoopAndATrueColourPreview)
{
    QTemporaryDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.filePath("shrug.stretch"), kShrug));
    const ProgramRun run =
        runProgram(QStringLiteral(KELVARA_STRETCHANIM),
                   {dir.filePath("shrug.stretch"), "--ffmpeg", QStringLiteral(KELVARA_FFMPEG), "--clip",
                    dir.filePath("shrug.avi"), "--preview", dir.filePath("shrug.bmp")});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText.toStdString();

    const StretchDescription d = parse(kShrug);
    const Motion motion(d);
    // Not const, because operator[] on a std::map may insert the key it is asked for.
    auto clip = probe(dir.filePath("shrug.avi"));
    EXPECT_EQ(clip["format_name"], "avi");
    EXPECT_EQ(clip["codec_name"], "mjpeg");
    EXPECT_EQ(clip["width"], "320");
    EXPECT_EQ(clip["height"], "240");
    EXPECT_EQ(clip["r_frame_rate"], "15/1");
    EXPECT_EQ(clip["avg_frame_rate"], "15/1");
    EXPECT_EQ(clip["nb_read_frames"], QString::number(motion.frameCount()));
    EXPECT_FALSE(QFile::exists(dir.filePath("shrug.avi.part")));

    // The preview is a 24-bit bitmap of exactly the held frame.
    const QByteArray bmp = ReadFileBytes(dir.filePath("shrug.bmp"));
    EXPECT_EQ(bmpBitsPerPixel(bmp), 24);
    // Both sides are converted to RGB888 so that the comparison below is about colours and not
    // about how either image stores its pixels.
    const QImage preview = QImage::fromData(bmp, "BMP").convertToFormat(QImage::Format_RGB888);
    ASSERT_EQ(preview.size(), QSize(320, 240));
    const FigurePainter painter(d, motion);
    EXPECT_EQ(motion.previewFrame(), 13);
    EXPECT_TRUE(preview == painter.frame(motion.previewFrame()).convertToFormat(QImage::Format_RGB888));
    // Shows that the match above means something: a preview of the resting figure would fail here.
    EXPECT_FALSE(preview == painter.frame(0).convertToFormat(QImage::Format_RGB888));
}

TEST(StretchAnimProgram, RefusesAPauseFrameOutsideTheHoldAndWritesNothing)
{
    QTemporaryDir dir;
    QByteArray text = kShrug;
    // Frame 16 is itself within the hold 9-18, but a pause needs its frame and the three after it
    // held, here 16-19. Frame 15 would be the last to fit.
    text.replace("pause1 = 9", "pause1 = 16");
    ASSERT_TRUE(WriteFileBytes(dir.filePath("late.stretch"), text));
    const ProgramRun run =
        runProgram(QStringLiteral(KELVARA_STRETCHANIM),
                   {dir.filePath("late.stretch"), "--ffmpeg", QStringLiteral(KELVARA_FFMPEG), "--clip",
                    dir.filePath("late.avi"), "--preview", dir.filePath("late.bmp")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.stderrText.contains(QLatin1String("pause frame 16"))) << run.stderrText.toStdString();
    // The description is the one file left, so neither a clip, a partial clip nor a preview was
    // written before the refusal.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"late.stretch"});
}

TEST(StretchAnimProgram, LeavesNoClipBehindWhenTheEncoderCannotRun)
{
    QTemporaryDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.filePath("shrug.stretch"), kShrug));
    // The encoder path points into the fresh temporary folder, where nothing of that name exists,
    // so the start fails on any machine.
    const ProgramRun run = runProgram(QStringLiteral(KELVARA_STRETCHANIM),
                                      {dir.filePath("shrug.stretch"), "--ffmpeg",
                                       dir.filePath("no-such-ffmpeg"), "--clip", dir.filePath("shrug.avi")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.stderrText.contains(QLatin1String("cannot start"))) << run.stderrText.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("shrug.avi")));
    EXPECT_FALSE(QFile::exists(dir.filePath("shrug.avi.part")));
}

// The descriptions of the bundled stretches.
std::vector<std::pair<QString, StretchDescription>> bundled()
{
    std::vector<std::pair<QString, StretchDescription>> out;
    const QDir folder(sourceFolder() + QStringLiteral("/content/stretches"));
    for (const QString& name : folder.entryList({QStringLiteral("*.stretch")}, QDir::Files, QDir::Name)) {
        QString error;
        const auto d = ParseStretchDescription(ReadFileBytes(folder.filePath(name)), &error);
        EXPECT_TRUE(d) << name.toStdString() << ": " << error.toStdString();
        // A description that does not parse fails the calling test but is left out, so the others
        // are still checked.
        if (d)
            out.emplace_back(name, *d);
    }
    return out;
}

// Share of pixels that differ between two frames.
double changed(const QImage& a, const QImage& b)
{
    // Both frames must have the same size and not be empty, as the loops and the division use the
    // size of the first. Each differing pixel adds 1, however small the difference in colour.
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    }
    return static_cast<double>(count) / (a.width() * a.height());
}

TEST(BundledStretches, AreAVariedLibraryOfLoopsThatPauseOnTheirHolds)
{
    const auto stretches = bundled();
    EXPECT_GE(stretches.size(), 12u);
    int standing = 0, paused = 0;
    for (const auto& [name, d] : stretches) {
        SCOPED_TRACE(name.toStdString());
        standing += d.standing;
        paused += d.pause1 > 0;
        EXPECT_GE(d.duration, 15);
        EXPECT_LE(d.duration, 30);
        const Motion motion(d);
        // The loop must last between 4 and 8.5 seconds; at 15 frames a second that is 60 to 127
        // frames.
        EXPECT_GE(motion.frameCount(), 4 * motion.fps());
        EXPECT_LE(motion.frameCount(), 8.5 * motion.fps());
        // An empty text means the pauses are accepted, which includes the case of no pauses, where
        // both are 0.
        EXPECT_EQ(motion.checkPauseFrames(d.pause1, d.pause2), QString());

        // No jump where the loop starts over.
        double largest = 0;
        for (int f = 0; f + 1 < motion.frameCount(); ++f)
            largest = std::max(largest, PoseDistance(motion.poseAt(f), motion.poseAt(f + 1)));
        // The step over the seam is measured against the largest step inside the loop, so a lively
        // stretch may have a larger seam than a calm one.
        EXPECT_LE(PoseDistance(motion.poseAt(motion.frameCount() - 1), motion.poseAt(0)), largest);

        // The figure visibly moves: the characteristic frame is not the first.
        const FigurePainter painter(d, motion);
        // Of the 76800 pixels in a 320 by 240 frame, 0.003 is 230.4, so at least 231 must differ.
        EXPECT_GT(changed(painter.frame(0), painter.frame(motion.previewFrame())), 0.003);
    }
    EXPECT_GE(standing, 3);
    EXPECT_GE(paused, 3);
}

// The zeros stay in place for a file that is missing or not a WAVE file, and the PCM check then
// fails on them.
struct Wave
{
    int format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    QByteArray samples;
};

// Reads the format and sample chunks of a RIFF WAVE file.
Wave readWave(const QString& path)
{
    const QByteArray bytes = ReadFileBytes(path);
    Wave wave;
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return wave;
    // Chunks follow the 12-byte RIFF header, each with a 4-byte id and a 4-byte little-endian
    // size. Unknown ids are stepped over, so the order of chunks and any extra ones do not matter.
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const auto size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        // mid() stops at the end of the data, so a chunk cut short yields the bytes that are
        // there.
        const QByteArray body = bytes.mid(at + 8, size);
        if (id == "fmt " && body.size() >= 16) {
            wave.format = qFromLittleEndian<quint16>(body.constData());
            wave.channels = qFromLittleEndian<quint16>(body.constData() + 2);
            wave.rate = static_cast<int>(qFromLittleEndian<quint32>(body.constData() + 4));
            wave.bits = qFromLittleEndian<quint16>(body.constData() + 14);
        } else if (id == "data") {
            wave.samples = body;
        }
        // Chunks start on even offsets, so an odd size is followed by a pad byte: a body of 5
        // bytes takes 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return wave;
}

double seconds(const Wave& w)
{
    // Counts two bytes a sample, so it holds for 16-bit sound only: 44100 bytes of mono at 22050
    // Hz are one second. A wave that could not be read has rate 0 and gives 0 instead of dividing
    // by it.
    return w.rate > 0 && w.channels > 0 ? w.samples.size() / (2.0 * w.channels * w.rate) : 0;
}

TEST(BundledContent, ProgramFolderHoldsPcmSoundsVoicesAndPreviews)
{
    const QDir bin(programFolder());
    auto isPcm16 = [](const Wave& w) { return w.format == 1 && w.bits == 16 && w.rate >= 22050; };

    const Wave alert = readWave(bin.filePath("stretch.wav"));
    const Wave chime = readWave(bin.filePath("done.wav"));
    const Wave off = readWave(bin.filePath("off.wav"));
    for (const Wave* w : {&alert, &chime, &off})
        EXPECT_TRUE(isPcm16(*w));
    EXPECT_NEAR(seconds(alert), 0.8, 0.1);
    EXPECT_NEAR(seconds(chime), 0.6, 0.1);
    EXPECT_GT(seconds(off), 0.0);
    EXPECT_LT(seconds(off), 0.2);
    // Silence in 16-bit PCM is all zero bytes. An empty file would pass this too, which is why the
    // length is checked to be above 0 first.
    EXPECT_EQ(off.samples.count('\0'), off.samples.size()) << "off.wav is silence";
    EXPECT_GT(alert.samples.count('\0'), 0);
    EXPECT_LT(alert.samples.count('\0'), alert.samples.size() / 2) << "stretch.wav is heard";

    EXPECT_TRUE(QFileInfo(bin.filePath("BirdSongs")).isDir());
    EXPECT_TRUE(QFileInfo(bin.filePath("Sounds")).isDir());

    for (const auto& [name, d] : bundled()) {
        // The voice and preview share the base name of the description behind a fixed prefix:
        // shrug.stretch would belong to KELVRAshrug.wav and KELVRAshrug.bmp.
        const QString stem = QStringLiteral("KELVRA") + QFileInfo(name).baseName();
        SCOPED_TRACE(stem.toStdString());
        const Wave voice = readWave(bin.filePath(stem + ".wav"));
        EXPECT_TRUE(isPcm16(voice));
        // A spoken paragraph, short enough to finish within the stretch.
        EXPECT_GT(seconds(voice), 5.0);
        EXPECT_LT(seconds(voice), d.duration);
        EXPECT_EQ(bmpBitsPerPixel(ReadFileBytes(bin.filePath(stem + ".bmp"))), 24);
    }
}

} // namespace
