// How fast the synthesiser renders the bundled music: for each score, the
// time to arrange and render it and to turn it into 16-bit samples, against
// the length of the piece. Prints its figures; asserts nothing.
#include "Arrangement.h"
#include "Mixer.h"
#include "Score.h"
#include "WavFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <ctime>
#include <sys/resource.h>

// Each score file is parsed, arranged, rendered and converted to samples in turn, with the result
// of one step feeding the next. A single timer runs through the last three steps, and the printed
// step times are differences between its readings. Parsing happens before the timer starts and is
// not counted. A file that cannot be opened is skipped, while one that does not parse ends the run
// with exit code 1.
int main(int argc, char* argv[])
{
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(KELVARA_MUSIC_DIR);
    const QDir scores(folder);
    double totalAudio = 0, totalRender = 0, totalCpu = 0;
    for (const QString& name : scores.entryList({QStringLiteral("*.score")}, QDir::Files, QDir::Name)) {
        QFile file(scores.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QString error;
        const auto score = ParseScore(file.readAll(), &error);
        if (!score) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(error));
            return 1;
        }
        QElapsedTimer timer;
        timer.start();
        // std::clock counts the processor time of the whole process, so it can exceed the elapsed
        // time if several threads work at once.
        const std::clock_t cpuStart = std::clock();
        const Performance performance = Arrange(*score);
        const qint64 arranged = timer.nsecsElapsed();
        const StereoBuffer mix = RenderPiece(*score, performance, -20.0, -1.5);
        const qint64 rendered = timer.nsecsElapsed();
        const auto samples = ToPcm16(mix, 1);
        const qint64 converted = timer.nsecsElapsed();
        const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        const double audio = static_cast<double>(mix.frames()) / kSampleRate;
        // The last reading counts from the start of the timer, so this is the sum of all three
        // steps. Thirty seconds of audio made in 0.5 s prints as 60x real time.
        const double seconds = static_cast<double>(converted) / 1e9;
        size_t notes = 0;
        for (const auto& part : performance.notes)
            notes += part.size();
        std::printf("%-16s %6.1f s of audio, %5zu notes: arrange %6.1f ms, render %6.2f s, "
                    "samples %5.1f ms; %5.0fx real time, %.2f s of processor time\n",
                    score->title.constData(), audio, notes, static_cast<double>(arranged) / 1e6,
                    static_cast<double>(rendered - arranged) / 1e9,
                    static_cast<double>(converted - rendered) / 1e6, audio / seconds, cpu);
        totalCpu += cpu;
        totalAudio += audio;
        totalRender += seconds;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, hence the division. It is the highest point of the whole
    // process, not of one piece.
    std::printf("all: %.1f s of audio in %.2f s (%.2f s of processor time); peak memory %ld MB\n", totalAudio,
                totalRender, totalCpu, usage.ru_maxrss / 1024);
    return 0;
}
