// Reads a statistics file of many records with StatFileReader and prints
// how fast it goes: the whole file front to back, and records picked at
// random by index. The file is written first (warm in the page cache).
//
// usage: stat_reader_bench [RECORDS] [FOLDER]   (default 1000000, the temp folder)

#include "StatFileReader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

// Writes a file of predictable records, reads it through from front to back, then fetches 100,000
// records at random positions from the same open reader. Both timed loops use what they decode, in
// a match count and a checksum, and print it. The exit code is 0 only if the front-to-back pass
// returned as many records as were asked for.
int main(int argc, char* argv[])
{
    const qint64 count = argc > 1 ? std::atoll(argv[1]) : 1000000;
    QTemporaryDir dir(argc > 2 ? QString::fromLocal8Bit(argv[2]) + "/stat-bench-XXXXXX"
                               : QDir::tempPath() + "/stat-bench-XXXXXX");
    const QString path = dir.filePath("KELVARA.STT");

    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        QByteArray block;
        StatRecord record;
        record.UserName = PadName("someone");
        record.ComputerName = PadName("WORKSTATION-42");
        for (qint64 n = 0; n < count; ++n) {
            // Days run from 1 to 20000 and then start again, which stays within 16 bits and never
            // gives day 0.
            record.Day = static_cast<int16_t>(1 + n % 20000);
            record.Seconds = static_cast<int32_t>(n % 86400);
            record.Action = static_cast<int16_t>(n % 8);
            block += EncodeStatRecord(record);
            // Records are gathered into blocks of about 8 MiB to save write calls; the second
            // condition writes the remainder after the last record.
            if (block.size() >= (8 << 20) || n + 1 == count) {
                out.write(block);
                block.clear();
            }
        }
    }

    QElapsedTimer timer;
    timer.start();
    StatFileReader reader(path);
    if (!reader.open())
        return 1;
    StatRecord record;
    qint64 read = 0;
    qint64 kept = 0;
    while (reader.next(record)) {
        ++read;
        // Actions cycle through 0 to 7, so one record in eight matches: 125,000 of the default
        // million.
        kept += record.Day >= 1 && record.Action == 1;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("sequential: %lld records (%.0f MB) in %.3f s: %.1f M records/s, %.0f MB/s (%lld matched)\n",
                static_cast<long long>(read), read * 264 / 1e6, seconds, read / seconds / 1e6,
                read * 264 / 1e6 / seconds, static_cast<long long>(kept));

    const int picks = 100000;
    timer.restart();
    qint64 sum = 0;
    for (int i = 0; i < picks; ++i) {
        // The upper bound is exclusive, so the index stays between 0 and count - 1.
        const qint64 index = QRandomGenerator::global()->bounded(count);
        if (reader.readAt(index, record))
            sum += record.Seconds;
    }
    const double randomSeconds = timer.nsecsElapsed() / 1e9;
    std::printf("random: %d records by index in %.3f s: %.1f us per record (checksum %lld)\n", picks,
                randomSeconds, randomSeconds / picks * 1e6, static_cast<long long>(sum));
    return read == count ? 0 : 1;
}
