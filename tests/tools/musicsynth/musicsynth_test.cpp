/*
 * Tests the synthesizer from outside: it runs the built program as a child process on a small
 * score and checks the exit code, printed text and files it leaves. The produced MP3 is read back
 * through the AudioDecoder class, so what is measured is what a listener would get. The
 * BundledMusic tests run nothing; they take the expected pieces from the scores in the source
 * folder and check the finished MP3 files in the program folder for presence, length and loudness.
 */
#include "AudioDecoder.h"
#include "Clock.h"
#include "Levels.h"
#include "MediaLength.h"
#include "Score.h"
#include "SdlSoundDevice.h"
#include "SoundContext.h"
#include "TestFolders.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

const QByteArray kLittlePiece = R"(title = Little Piece
tempo = 120
meter = 4
tail = 1
form = A
instrument pad  pad   level=-12 chorus=0.5
instrument keys piano low=C4
instrument lead flute
section A
chords C | G/B
pad  hold
keys pattern 1/8 1 2 3 2
lead melody E5:2 D5:2 | D5:4
)";

// A folder named by the test helpers takes precedence over the path compiled in by the build; the
// program folder is chosen the same way.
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

struct SynthRun
{
    // Stays -1 unless the program ended normally, so a crash, a timeout or a failed start cannot
    // be mistaken for the exit codes 0, 1 and 2 that the tests expect.
    int exitCode = -1;
    QString out;
    QString err;
};

SynthRun RunSynth(const QStringList& args)
{
    QProcess process;
    // Every run is given the encoder's path, including those that write no MP3.
    process.start(QStringLiteral(KELVARA_MUSICSYNTH),
                  QStringList(args) << QStringLiteral("--ffmpeg") << QStringLiteral(KELVARA_FFMPEG));
    SynthRun run;
    // Waits up to two minutes. This also returns false if the program never started, and a process
    // still running is killed when the QProcess is destroyed.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Every sample of a file as the program's own decoder hands it to the sound
// output.
std::vector<int16_t> Decoded(const QString& path)
{
    AudioDecoder decoder;
    std::vector<int16_t> samples;
    if (!decoder.open(path))
        return samples;
    // Room for 4096 stereo frames. The decoder counts frames while the vector counts samples,
    // hence the factor of two here and in the insert below.
    std::vector<int16_t> block(2 * 4096);
    while (!decoder.atEnd()) {
        const int frames = decoder.read(block.data(), 4096);
        // Ends the loop when the decoder delivers nothing although it is not at its end; otherwise
        // a damaged file could keep it going forever.
        if (frames <= 0)
            break;
        samples.insert(samples.end(), block.begin(), block.begin() + 2 * frames);
    }
    return samples;
}

TEST(MusicSynthProgram, RendersTheSameWavAndMp3BytesEachRun)
{
    QTemporaryDir folder;
    const QString score = folder.filePath(QStringLiteral("little.score"));
    ASSERT_TRUE(WriteFileBytes(score, kLittlePiece));
    QByteArray wav[2], mp3[2];
    // Each run writes to its own files, so the second cannot pass by finding the output of the
    // first.
    for (int run = 0; run < 2; ++run) {
        const QString wavPath = folder.filePath(QStringLiteral("%1.wav").arg(run));
        const QString mp3Path = folder.filePath(QStringLiteral("Little Piece %1.mp3").arg(run));
        const SynthRun synth =
            RunSynth({score, QStringLiteral("--wav"), wavPath, QStringLiteral("--mp3"), mp3Path});
        ASSERT_EQ(synth.exitCode, 0) << synth.err.toStdString();
        wav[run] = ReadFileBytes(wavPath);
        mp3[run] = ReadFileBytes(mp3Path);
    }
    EXPECT_EQ(wav[0], wav[1]);
    EXPECT_EQ(mp3[0], mp3[1]);
    EXPECT_TRUE(mp3[0].contains("Little Piece")) << "the title is tagged";
    // No partly written file may remain under a temporary name once the program has succeeded.
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.part")}, QDir::Files).size(), 0);

    // Two bars at 120 beats a minute and a second of tail, 44100 Hz stereo 16-bit.
    const QByteArray& bytes = wav[0];
    // Guards the reads at fixed offsets below, which go straight into the byte array.
    ASSERT_GE(bytes.size(), 44);
    EXPECT_EQ(bytes.left(4), "RIFF");
    EXPECT_EQ(bytes.mid(8, 8), "WAVEfmt ");
    // The offsets are those of a plain WAV header of 44 bytes: format 1 is uncompressed PCM,
    // followed by the channels, the rate, the bits per sample and the size of the data. Five
    // seconds of four-byte frames make 882000 bytes.
    EXPECT_EQ(qFromLittleEndian<uint16_t>(bytes.constData() + 20), 1);
    EXPECT_EQ(qFromLittleEndian<uint16_t>(bytes.constData() + 22), 2);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(bytes.constData() + 24), 44100u);
    EXPECT_EQ(qFromLittleEndian<uint16_t>(bytes.constData() + 34), 16);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(bytes.constData() + 40), 5u * 44100u * 4u);
    EXPECT_EQ(bytes.size(), 44 + 5 * 44100 * 4);

    const std::vector<int16_t> heard = Decoded(folder.filePath(QStringLiteral("Little Piece 0.mp3")));
    // Halved because the samples of both channels are counted. The tolerance allows for MP3 coding
    // in whole frames, which need not end exactly where the piece does.
    EXPECT_NEAR(static_cast<double>(heard.size()) / 2 / 44100, 5.0, 0.05);
    const Levels levels = MeasureLevels(heard.data(), heard.size());
    EXPECT_LT(levels.peakDb, -1.0);
    EXPECT_NEAR(levels.rmsDb, -20.0, 1.0);
}

TEST(MusicSynthProgram, PrintsTheLengthAndLevelsOfAPiece)
{
    QTemporaryDir folder;
    const QString score = folder.filePath(QStringLiteral("little.score"));
    ASSERT_TRUE(WriteFileBytes(score, kLittlePiece));
    const SynthRun synth = RunSynth({score, QStringLiteral("--print")});
    ASSERT_EQ(synth.exitCode, 0) << synth.err.toStdString();
    EXPECT_TRUE(synth.out.startsWith(QStringLiteral("Little Piece: 0:05.0, peak -")))
        << synth.out.toStdString();
    EXPECT_TRUE(synth.out.contains(QStringLiteral("RMS -20.0 dBFS, 0 clipped"))) << synth.out.toStdString();
    // Each instrument of the score must have an indented line of its own in the printout.
    for (const char* name : {"pad", "keys", "lead"})
        EXPECT_TRUE(synth.out.contains(QStringLiteral("  %1 ").arg(QLatin1String(name))));
}

TEST(MusicSynthProgram, RefusesABadScoreAndLeavesNoFile)
{
    QTemporaryDir folder;
    const QString score = folder.filePath(QStringLiteral("bad.score"));
    ASSERT_TRUE(WriteFileBytes(score, QByteArray(kLittlePiece).replace("G/B", "G/Q")));
    const SynthRun synth =
        RunSynth({score, QStringLiteral("--mp3"), folder.filePath(QStringLiteral("bad.mp3"))});
    EXPECT_EQ(synth.exitCode, 1);
    EXPECT_TRUE(synth.err.contains(QStringLiteral("line 10: unknown chord \"G/Q\"")))
        << synth.err.toStdString();
    // The whole folder is listed, so a leftover under any name fails the test, not just a stray
    // bad.mp3.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("bad.score")});

    const SynthRun missing =
        RunSynth({folder.filePath(QStringLiteral("none.score")), QStringLiteral("--print")});
    EXPECT_EQ(missing.exitCode, 1);
    // A call that asks for no output is an error of usage with its own exit code, distinct from
    // the 1 given for a score that cannot be read or parsed.
    EXPECT_EQ(RunSynth({score}).exitCode, 2) << "nothing asked of it";
}

// The pieces the build lays out in the program folder's Sounds folder, one
// for each score, named after its title.
QStringList BundledPieces()
{
    QStringList pieces;
    const QDir scores(sourceFolder() + QStringLiteral("/content/music"));
    for (const QString& name : scores.entryList({QStringLiteral("*.score")}, QDir::Files, QDir::Name)) {
        QString error;
        const auto score = ParseScore(ReadFileBytes(scores.filePath(name)), &error);
        // A score that fails to parse is reported and left out of the list, so the remaining
        // pieces are still checked.
        EXPECT_TRUE(score) << name.toStdString() << ": " << error.toStdString();
        if (score)
            pieces << programFolder() + QStringLiteral("/Sounds/") + QString::fromUtf8(score->title) +
                          QStringLiteral(".mp3");
    }
    return pieces;
}

TEST(BundledMusic, EveryScoreHasItsPieceInTheSoundsFolder)
{
    const QStringList pieces = BundledPieces();
    // Without a minimum, an empty or misplaced music folder would give an empty list and the loop
    // would pass without checking anything.
    EXPECT_GE(pieces.size(), 3);
    for (const QString& piece : pieces)
        EXPECT_TRUE(QFile::exists(piece)) << piece.toStdString();
}

TEST(BundledMusic, PiecesLastTwoToFourMinutesAsTheProgramMeasuresThem)
{
    // The device, settings and clock are declared before the context built from them, so they are
    // destroyed after it.
    SdlSoundDevice output;
    Settings settings;
    SystemClock clock;
    SoundContext sound{settings, output, clock, programFolder(), {}, {}, {}};
    for (const QString& piece : BundledPieces()) {
        const int32_t length = GetMediaLength(sound, piece);
        // Lengths are in milliseconds: 120000 is two minutes and 240000 is four.
        EXPECT_GE(length, 120000) << piece.toStdString();
        EXPECT_LE(length, 240000) << piece.toStdString();
    }
}

TEST(BundledMusic, PiecesShareACalmLoudnessAndNeverClip)
{
    std::vector<double> loudness;
    for (const QString& piece : BundledPieces()) {
        const std::vector<int16_t> samples = Decoded(piece);
        // Two minutes of stereo at 44100 Hz are 10584000 samples. As an ASSERT this also stops the
        // test when a file could not be opened, before the tail is read by subtracting from the
        // size.
        ASSERT_GT(samples.size(), 2u * 44100 * 120) << piece.toStdString();
        const Levels levels = MeasureLevels(samples.data(), samples.size());
        EXPECT_LT(levels.peakDb, -1.0) << piece.toStdString();
        EXPECT_EQ(levels.clipped, 0u) << piece.toStdString();
        EXPECT_GT(levels.rmsDb, -22.0) << piece.toStdString();
        EXPECT_LT(levels.rmsDb, -18.0) << piece.toStdString();
        loudness.push_back(levels.rmsDb);
        // It starts and ends in silence, without a click.
        const size_t tenth = 2 * 4410;
        EXPECT_LT(MeasureLevels(samples.data(), tenth).peakDb, -50.0) << piece.toStdString();
        EXPECT_LT(MeasureLevels(samples.data() + samples.size() - tenth, tenth).peakDb, -50.0)
            << piece.toStdString();
    }
    // With no pieces, minmax_element would return end iterators, which must not be dereferenced.
    ASSERT_FALSE(loudness.empty());
    const auto [quietest, loudest] = std::minmax_element(loudness.begin(), loudness.end());
    // Each piece may lie anywhere within 2 dB of -20, but all of them together must stay within 1
    // dB, so that no piece stands out when they follow one another.
    EXPECT_LT(*loudest - *quietest, 1.0);
}

} // namespace
