/*
 * Turns a text file into scrambled 64-byte records, one per line. The input is read and converted
 * to Windows-1252 first, so every length is checked in stored bytes; each line is then padded and
 * scrambled on its own. Nothing is written until all lines have passed, so a refusal leaves no
 * partial file.
 */
#include "Commands.h"
#include "Text1252.h"
#include "qpro32.h"

int PackDistributionCommand(const QStringList& args)
{
    if (args.size() != 2)
        return Refuse(QStringLiteral("usage: klvpack dat LINES.txt OUT.DAT"));
    QString error;
    const std::optional<QByteArray> input =
        ReadInputFile(args[0], kMaxDistributionText, "the lines of a distribution file", error);
    if (!input)
        return Refuse(error);
    const std::optional<QByteArray> text = InputTextTo1252(*input);
    if (!text)
        return Refuse(QStringLiteral("%1 holds a character that Windows-1252 cannot store").arg(args[0]));

    // split() returns one empty piece for an empty text, which goes too and leaves zero records,
    // while "a\n\n" keeps its blank second line as a record.
    QList<QByteArray> lines = text->split('\n');
    // The line end that closes the file starts no further record.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    if (lines.size() > kDistributionRecordCount)
        return Refuse(QStringLiteral("%1: at most %2 lines (one record each); the file has %3")
                          .arg(args[0])
                          .arg(kDistributionRecordCount)
                          .arg(lines.size()));

    QByteArray out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray record = lines[i];
        if (record.endsWith('\r'))
            record.chop(1);
        if (record.size() > kDistributionRecordSize)
            return Refuse(QStringLiteral("%1: line %2: at most %3 bytes; the line has %4")
                              .arg(args[0])
                              .arg(i + 1)
                              .arg(kDistributionRecordSize)
                              .arg(record.size()));
        // Padding comes before scrambling, so the spaces are scrambled as well: "abc" gets 61 of
        // them.
        record.append(QByteArray(kDistributionRecordSize - record.size(), ' '));
        Encrypt2(record, kDataPassword);
        out += record;
    }
    return WriteOutputFile(args[1], out) ? 0 : 1;
}
