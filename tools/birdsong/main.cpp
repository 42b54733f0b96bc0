/*
 * Parses the command line, composes a song as a list of syllables, renders it once and then uses
 * the samples for the printed summary, the WAV file or both. A malformed command line ends with
 * exit code 2, an unknown species or an unwritable file with 1. The seed goes to the composer
 * alone, so it shapes the syllables and not the rendering.
 */
#include "BirdSongs.h"
#include "SongSynth.h"
#include "WaveFile.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: birdsong SPECIES --output OUT.wav [--seed N] [--print]\n"
               "  synthesises the song of a bird species as 16-bit mono WAV;\n"
               "  --print shows the song's length and pitch range\n",
               stderr);
    return 2;
}

int refuse(const QString& message)
{
    std::fprintf(stderr, "birdsong: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    QString species, output;
    quint64 seed = 1;
    bool print = false;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == QLatin1String("--print")) {
            print = true;
        } else if (arg == QLatin1String("--output") || arg == QLatin1String("--seed")) {
            if (args.isEmpty())
                return usage();
            const QString value = args.takeFirst();
            if (arg == QLatin1String("--output")) {
                output = value;
            } else {
                bool ok = false;
                // ok turns false for text that is no number or does not fit 64 bits, which ends in
                // the usage text rather than a seed of 0.
                seed = value.toULongLong(&ok);
                if (!ok)
                    return usage();
            }
        } else if (!arg.startsWith(QLatin1Char('-')) && species.isEmpty()) {
            species = arg;
        } else {
            return usage();
        }
    }
    // With --print alone no output file is needed.
    if (species.isEmpty() || (output.isEmpty() && !print))
        return usage();

    const std::vector<Syllable> song = ComposeSong(species.toUtf8(), seed);
    if (song.empty())
        return refuse(QStringLiteral("unknown species %1; known are %2")
                          .arg(species, QString::fromUtf8(SongSpecies().join(", "))));
    const std::vector<float> samples = SongSynth::render(song);

    if (print) {
        // The range comes from 51 evenly spaced points of each contour, widened by the warble:
        // 3000 Hz with a depth of 200 counts as 2800 to 3200.
        double low = 1e9, high = 0;
        for (const Syllable& s : song) {
            for (int i = 0; i <= 50; ++i) {
                const double f = SongSynth::pitchAt(s.pitch, i / 50.0);
                low = std::min(low, f - s.trillDepth);
                high = std::max(high, f + s.trillDepth);
            }
        }
        std::printf("%s: %.2f s, %zu syllables, %.0f-%.0f Hz\n", qPrintable(species),
                    static_cast<double>(samples.size()) / SongSynth::kSampleRate, song.size(), low, high);
    }
    if (!output.isEmpty()) {
        QSaveFile file(output);
        // QSaveFile writes to a temporary file, so leaving before commit() succeeds keeps an older
        // file at this path intact.
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(WaveFileBytes(SongSynth::toPcm16(samples), SongSynth::kSampleRate)) < 0 ||
            !file.commit())
            return refuse(QStringLiteral("cannot write %1: %2").arg(output, file.errorString()));
    }
    return 0;
}
