/*
 * Writes output files through QSaveFile and reports refusals in the form the commands return
 * directly.
 */
#include "Commands.h"

#include <QSaveFile>

#include <cstdio>

bool WriteOutputFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile out(path);
    // A short write counts as a failure too, and without commit() an older file at path stays.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        std::fprintf(stderr, "klvpack: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(out.errorString()));
        return false;
    }
    return true;
}

int Refuse(const QString& message)
{
    std::fprintf(stderr, "klvpack: %s\n", qPrintable(message));
    return 1;
}
