// Appends COUNT records to PATH, each marked as written by TAG: both name
// fields are TAG's first character 128 times, Seconds counts from 0.
// Exits with 1 when any record could not be appended.

#include "AppendStatRecord.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fputs("usage: stat_appender PATH COUNT TAG\n", stderr);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int count = std::atoi(argv[2]);
    const char tag = argv[3][0];

    StatRecord record;
    record.Day = 16000;
    record.Action = 6;
    record.UserName.fill(tag);
    record.ComputerName.fill(tag);
    for (int i = 0; i < count; ++i) {
        record.Seconds = i;
        QString reason;
        if (!AppendStatRecord(path, record, &reason)) {
            std::fprintf(stderr, "stat_appender: record %d: %s\n", i, qPrintable(reason));
            return 1;
        }
    }
    return 0;
}
