/*
 * Runs ffmpeg as a child process that writes to a temporary name beside the target, then renames
 * the result into place. Failures to start, encode or rename return false with a message through
 * error, which must not be null.
 */
#include "Mp3Encoder.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

bool EncodeMp3(const QString& ffmpeg, const QString& wav, const QString& mp3, const QString& title,
               QString* error)
{
    const QString part = mp3 + QStringLiteral(".part");
    // The format is named outright because the .part ending does not tell ffmpeg what to write.
    // Metadata of the input is dropped before the title is set.
    const QStringList args = {
        QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
        QStringLiteral("-nostdin"), QStringLiteral("-y"), QStringLiteral("-i"), wav,
        QStringLiteral("-map_metadata"), QStringLiteral("-1"), QStringLiteral("-metadata"),
        QStringLiteral("title=") + title,
        // LAME's variable bit rate of quality 3 (120 to 160 kbit/s for these
        // pieces): transparent for soft music.
        QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-q:a"), QStringLiteral("3"),
        QStringLiteral("-ar"), QStringLiteral("44100"), QStringLiteral("-ac"), QStringLiteral("2"),
        QStringLiteral("-fflags"), QStringLiteral("+bitexact"), QStringLiteral("-flags:a"),
        QStringLiteral("+bitexact"), QStringLiteral("-id3v2_version"), QStringLiteral("3"),
        QStringLiteral("-write_id3v1"), QStringLiteral("0"), QStringLiteral("-f"), QStringLiteral("mp3"),
        part};
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // Only standard error is kept, as the text for the failure message.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(ffmpeg, args);
    if (!process.waitForStarted()) {
        *error = QStringLiteral("cannot start %1: %2").arg(ffmpeg, process.errorString());
        return false;
    }
    // Waits at most five minutes; running out of time counts as a failure.
    const bool finished = process.waitForFinished(300000);
    // A crash can leave an exit code that means nothing, so the exit status is checked as well.
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QStringLiteral("ffmpeg could not encode %1: %2")
                     .arg(wav, QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
        QFile::remove(part);
        return false;
    }
    // QFile::rename does not overwrite, so an earlier MP3 has to go first.
    QFile::remove(mp3);
    if (!QFile::rename(part, mp3)) {
        *error = QStringLiteral("cannot write %1").arg(mp3);
        QFile::remove(part);
        return false;
    }
    return true;
}
