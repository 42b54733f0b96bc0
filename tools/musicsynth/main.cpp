/*
 * Runs the command line from a score to a WAV, an MP3, a printed report or a mix of these. The
 * score is parsed, arranged and rendered once, and the same 16-bit samples then serve both the
 * measuring and the files. The WAV is written before the MP3, because the encoder is given the
 * WAV's path. The first failure ends the run with a message.
 */
#include "Arrangement.h"
#include "Levels.h"
#include "Mixer.h"
#include "Mp3Encoder.h"
#include "Random.h"
#include "Score.h"
#include "WavFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {

// Where every piece is brought: a calm loudness with room below the top
// for the peaks that MP3 encoding adds.
constexpr double kLoudnessDb = -20.0;
constexpr double kCeilingDb = -1.5;

// Exit code 2 marks a wrong command line; refuse() returns 1 for a run that failed.
int usage()
{
    std::fputs("usage: musicsynth SCORE [--wav OUT.wav] [--mp3 OUT.mp3] [--ffmpeg PATH] [--print]\n"
               "  renders the piece a score describes as 44100 Hz stereo 16-bit audio;\n"
               "  --mp3 encodes it through ffmpeg, --print tells its length and levels\n",
               stderr);
    return 2;
}

int refuse(const QString& message)
{
    std::fprintf(stderr, "musicsynth: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    QString input, wav, mp3, ffmpeg = QStringLiteral("ffmpeg");
    bool print = false;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == QLatin1String("--print")) {
            print = true;
        } else if (arg == QLatin1String("--wav") || arg == QLatin1String("--mp3") ||
                   arg == QLatin1String("--ffmpeg")) {
            // An option in last place has no value to take. Otherwise the conditional below yields
            // the chosen variable itself, so the next argument is stored straight into it.
            if (args.isEmpty())
                return usage();
            (arg == QLatin1String("--wav")   ? wav
             : arg == QLatin1String("--mp3") ? mp3
                                             : ffmpeg) = args.takeFirst();
        } else if (!arg.startsWith(QLatin1Char('-')) && input.isEmpty()) {
            input = arg;
        } else {
            // Unknown options end up here, and so does a second score, since input is then no
            // longer empty.
            return usage();
        }
    }
    if (input.isEmpty() || (wav.isEmpty() && mp3.isEmpty() && !print))
        return usage();
    // Without a WAV of its own to keep, the MP3 is encoded from a passing one.
    const bool keepWav = !wav.isEmpty();
    // The passing file stands beside the MP3: song.mp3 gives song.mp3.wav.part. From here on wav
    // is set whenever an MP3 is wanted, which the writing below relies on.
    if (!mp3.isEmpty() && !keepWav)
        wav = mp3 + QStringLiteral(".wav.part");

    QFile file(input);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("cannot read %1: %2").arg(input, file.errorString()));
    QString error;
    const auto score = ParseScore(file.readAll(), &error);
    if (!score)
        return refuse(QStringLiteral("%1: %2").arg(input, error));

    QElapsedTimer timer;
    timer.start();
    std::vector<double> instrumentDb;
    const StereoBuffer mix =
        RenderPiece(*score, Arrange(*score), kLoudnessDb, kCeilingDb, print ? &instrumentDb : nullptr);
    // The dither's seed comes from the title, so rendering an unchanged score again adds the same
    // noise.
    const std::vector<int16_t> samples = ToPcm16(mix, TextKey(score->title));
    const qint64 renderMs = timer.elapsed();
    if (print) {
        const Levels levels = MeasureLevels(samples.data(), samples.size());
        const double seconds = static_cast<double>(mix.frames()) / kSampleRate;
        // Whole minutes are split off first: 125.3 seconds give 2 and 5.3, printed as 2:05.3.
        std::printf("%s: %d:%04.1f, peak %.1f dBFS, RMS %.1f dBFS, %zu clipped, rendered in %.2f s\n",
                    score->title.constData(), static_cast<int>(seconds) / 60,
                    seconds - 60 * (static_cast<int>(seconds) / 60), levels.peakDb, levels.rmsDb,
                    levels.clipped, static_cast<double>(renderMs) / 1000.0);
        for (size_t i = 0; i < instrumentDb.size(); ++i)
            std::printf("  %-10s %6.1f dB of the mix\n", score->instruments[i].name.constData(),
                        instrumentDb[i]);
    }
    if (!wav.isEmpty() && !WriteWholeFile(wav, WavBytes(samples), &error))
        return refuse(error);
    if (!mp3.isEmpty()) {
        // The result is held back until the passing WAV is gone, so a failed encoding does not
        // leave it behind.
        const bool encoded = EncodeMp3(ffmpeg, wav, mp3, QString::fromUtf8(score->title), &error);
        if (!keepWav)
            QFile::remove(wav);
        if (!encoded)
            return refuse(error);
    }
    return 0;
}
