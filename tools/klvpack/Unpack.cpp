/*
 * Prints the contents of a packed file to stdout. The kind is taken from the file's name unless
 * --kind overrides it, and selects one of three show functions after the file has been read whole.
 * Each of them returns the exit code; refusals and remarks go to stderr, so stdout holds only
 * contents and can be redirected to a file. Only a stretch file can also produce a second output,
 * its clip.
 */
#include "Commands.h"
#include "LanguageFileFormat.h"
#include "StretchFileLayout.h"
#include "Text1252.h"
#include "qpro32.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

namespace {

const QString kUsage =
    QStringLiteral("usage: klvpack unpack FILE [--kind stretch|lang|dat] [--clip-out CLIP.avi]");

void writeOut(const QByteArray& bytes)
{
    // The length is passed along, so zero bytes in the data do not cut the output short.
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

void printLine(const QString& text)
{
    writeOut(text.toUtf8() + '\n');
}

QString kindByName(const QString& path, int& number)
{
    // Exactly two digits are required, so KELVRA07.dat gives number 7 while KELVRA7.dat falls
    // through to the plain .dat kind. This test must come before the .dat one, which would match
    // both names.
    static const QRegularExpression stretchName(QStringLiteral("^KELVRA(\\d\\d)\\.dat$"),
                                                QRegularExpression::CaseInsensitiveOption);
    const QString name = QFileInfo(path).fileName();
    if (const auto match = stretchName.match(name); match.hasMatch()) {
        number = match.captured(1).toInt();
        return QStringLiteral("stretch");
    }
    if (name.endsWith(QLatin1String(".lng"), Qt::CaseInsensitive))
        return QStringLiteral("lang");
    if (name.endsWith(QLatin1String(".dat"), Qt::CaseInsensitive))
        return QStringLiteral("dat");
    return {};
}

int showStretch(const QByteArray& bytes, int number, const QString& clipOut)
{
    const std::optional<StretchFileFields> fields = DecodeStretchFile(bytes);
    if (!fields)
        return Refuse(
            QStringLiteral("a stretch file holds at least its %1-byte header; this one has %2 bytes")
                .arg(kHeaderSize)
                .arg(bytes.size()));
    // The clip is written before anything is printed, so a failure leaves stdout empty.
    if (!clipOut.isEmpty() && !WriteOutputFile(clipOut, fields->clip))
        return 1;
    printLine(QStringLiteral("kind: stretch"));
    // number stays 0 when the name does not carry one, as with --kind stretch on a renamed file.
    if (number > 0)
        printLine(QStringLiteral("number: %1").arg(number));
    printLine(QStringLiteral("title: ") + FromWindows1252(fields->title));
    printLine(QStringLiteral("duration: %1").arg(fields->duration));
    printLine(QStringLiteral("standing: ") +
              (fields->standing ? QStringLiteral("yes") : QStringLiteral("no")));
    printLine(QStringLiteral("attributes: ") +
              (fields->hasAttributes ? QStringLiteral("yes") : QStringLiteral("no")));
    printLine(QStringLiteral("pause1: %1").arg(fields->pause1));
    printLine(QStringLiteral("pause2: %1").arg(fields->pause2));
    printLine(QStringLiteral("pause-seconds: %1").arg(fields->pauseSeconds));
    printLine(QStringLiteral("clip-bytes: %1").arg(fields->clip.size()));
    // Last, since they may run over several lines.
    printLine(QStringLiteral("instructions:"));
    printLine(FromWindows1252(fields->instructions));
    return 0;
}

int showLanguage(const QByteArray& bytes)
{
    const std::optional<QByteArray> body = DecodeLanguageFile(bytes);
    if (!body)
        return Refuse(QStringLiteral("not a language file: its marker does not read \"%1\"")
                          .arg(QLatin1String(kLanguageMarker)));
    // The body goes out byte for byte, with no line end added.
    writeOut(*body);
    return 0;
}

// One line per record, trailing spaces trimmed: the same lines, given to
// "klvpack dat", make the same file again.
int showDistribution(const QByteArray& bytes)
{
    // Rounds down: 150 bytes hold 2 whole records, and the 22 left over are reported at the end.
    const qsizetype records = bytes.size() / kDistributionRecordSize;
    const qsizetype shown = qMin<qsizetype>(records, kDistributionRecordCount);
    for (qsizetype k = 0; k < shown; ++k) {
        QByteArray record = bytes.mid(k * kDistributionRecordSize, kDistributionRecordSize);
        // Each record is scrambled by itself, so it must be cut out before this call; the padding
        // shows as spaces only afterwards.
        Encrypt2(record, kDataPassword);
        while (record.endsWith(' '))
            record.chop(1);
        printLine(FromWindows1252(record));
    }
    if (records > kDistributionRecordCount)
        std::fprintf(stderr, "klvpack: the file holds %lld records; the programs read the first %d\n",
                     static_cast<long long>(records), kDistributionRecordCount);
    if (const qsizetype rest = bytes.size() % kDistributionRecordSize)
        std::fprintf(stderr, "klvpack: %lld bytes after the last whole record are not read\n",
                     static_cast<long long>(rest));
    return 0;
}

} // namespace

int UnpackCommand(const QStringList& args)
{
    QCommandLineParser parser;
    parser.addOptions(
        {QCommandLineOption(QStringLiteral("kind"), QString(), QStringLiteral("KIND")),
         QCommandLineOption(QStringLiteral("clip-out"), QString(), QStringLiteral("CLIP.avi"))});
    if (!parser.parse(QStringList{QStringLiteral("klvpack")} + args))
        return Refuse(parser.errorText() + '\n' + kUsage);
    if (parser.positionalArguments().size() != 1)
        return Refuse(kUsage);
    const QString path = parser.positionalArguments().first();

    int number = 0;
    // number is kept even when --kind replaces the guess, but only showStretch uses it.
    QString kind = kindByName(path, number);
    if (parser.isSet(QStringLiteral("kind"))) {
        kind = parser.value(QStringLiteral("kind"));
        // An empty --kind value is refused here too, so the test for an empty kind below concerns
        // only names that gave no hint.
        if (kind != QLatin1String("stretch") && kind != QLatin1String("lang") && kind != QLatin1String("dat"))
            return Refuse(QStringLiteral("--kind must be stretch, lang or dat, not \"%1\"").arg(kind));
    }
    if (kind.isEmpty())
        return Refuse(
            QStringLiteral("cannot tell the kind of %1 by its name; give --kind stretch, lang or dat")
                .arg(path));
    const QString clipOut = parser.value(QStringLiteral("clip-out"));
    // Refused before the file is opened, rather than ignored for the other kinds.
    if (parser.isSet(QStringLiteral("clip-out")) && kind != QLatin1String("stretch"))
        return Refuse(QStringLiteral("--clip-out: only a stretch file holds a clip"));

    QString error;
    // The limit is the largest clip plus 64 KiB, ample for the 1092 bytes of a stretch header.
    const std::optional<QByteArray> input = ReadInputFile(path, kMaxUnpacked, "a file to unpack", error);
    if (!input)
        return Refuse(error);
    const QByteArray& bytes = *input;

    if (kind == QLatin1String("stretch"))
        return showStretch(bytes, number, clipOut);
    if (kind == QLatin1String("lang"))
        return showLanguage(bytes);
    // Only "dat" is left, since kind was checked above.
    return showDistribution(bytes);
}
