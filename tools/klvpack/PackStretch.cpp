/*
 * Builds a stretch data file from command-line options. The options are checked for form first,
 * then gathered into one StretchFileFields: title, instructions, numbers and flags, and last the
 * clip. The instruction text shares its 1024-byte block with the standing mark and the pause
 * attributes, so it can be checked only once those are known, against the same positions
 * DecodeStretchFile looks at. The file is encoded and written after all checks have passed; each
 * refusal before that returns exit code 1 with a message.
 */
#include "Commands.h"
#include "StretchFileLayout.h"
#include "Text1252.h"

#include <QCommandLineParser>
#include <QFile>

#include <limits>

namespace {

constexpr int kMaxAttributeNumber = 32767; // five characters, read into a 16-bit field

const QString kUsage = QStringLiteral(
    "usage: klvpack stretch --title TEXT --instructions FILE --duration SECONDS [--pause1 FRAME] "
    "[--pause2 FRAME] [--pause-seconds N] [--standing] --clip CLIP.avi --output OUT.dat");

// Reads a whole number option within its limits; a refusal message otherwise.
std::optional<QString> readNumber(const QCommandLineParser& parser, const QString& name, qint64 min,
                                  qint64 max, qint64& value)
{
    bool ok = false;
    // An empty value or one with stray characters clears ok, so "12s" is refused like a number out
    // of range. value is overwritten even then and must not be used after a refusal.
    value = parser.value(name).trimmed().toLongLong(&ok);
    if (ok && value >= min && value <= max)
        return std::nullopt;
    return QStringLiteral("--%1 must be a whole number from %2 to %3, not \"%4\"")
        .arg(name)
        .arg(min)
        .arg(max)
        .arg(parser.value(name));
}

// Why the instructions cannot be stored so that the programs read them back
// as given, or nothing when they can.
std::optional<QString> checkInstructions(const StretchFileFields& fields)
{
    const qsizetype size = fields.instructions.size();
    if (fields.hasAttributes) {
        if (size > kInstructionsWithAttributes)
            return QStringLiteral("--instructions: at most %1 bytes when the pause attributes are given; "
                                  "the text has %2")
                .arg(kInstructionsWithAttributes)
                .arg(size);
        // Positions count from 1 and indexOf from 0, hence the - 1. The reader accepts attributes
        // only if the first bar from character 1000 on is the one at 1008; a bar in the text at
        // 1003 would be found first and the pauses would be read as instructions.
        if (fields.instructions.indexOf('|', kAttributeSearchFrom - 1) >= 0)
            return QStringLiteral("--instructions: no \"|\" may stand at characters %1 to %2 when the pause "
                                  "attributes are given (it would hide them)")
                .arg(kAttributeSearchFrom)
                .arg(kInstructionsWithAttributes);
        return std::nullopt;
    }
    // A standing stretch without attributes keeps its "Y" in the block's last byte, so the text
    // has 1023 bytes.
    const int limit = fields.standing ? kBlockSize - 1 : kBlockSize;
    if (size > limit)
        return QStringLiteral("--instructions: at most %1 bytes %2; the text has %3")
            .arg(limit)
            .arg(fields.standing ? QStringLiteral("for a standing stretch")
                                 : QStringLiteral("without attributes"))
            .arg(size);
    // The padded block is tested, since it is what the reader sees; a shorter text ends in spaces,
    // so only one of the full 1024 bytes can end in "Y".
    const QByteArray block = PlainInstructionBlock(fields);
    if (!fields.standing && block.back() == 'Y')
        return QStringLiteral("--instructions: a \"Y\" as character %1 would mark the stretch as standing; "
                              "at most %2 bytes then")
            .arg(kBlockSize)
            .arg(kBlockSize - 1);
    // Only the first bar counts: with bars at 1003 and 1008 the search stops at 1003 and the text
    // is taken as it stands.
    if (block.indexOf('|', kAttributeSearchFrom - 1) == kAttributeBarPosition - 1)
        return QStringLiteral("--instructions: a \"|\" as character %1 (the first from character %2 on) "
                              "would be read as the start of pause attributes")
            .arg(kAttributeBarPosition)
            .arg(kAttributeSearchFrom);
    return std::nullopt;
}

} // namespace

int PackStretchCommand(const QStringList& args)
{
    QCommandLineParser parser;
    const auto valueOption = [](const char* name, const char* valueName) {
        return QCommandLineOption(QString::fromLatin1(name), QString(), QString::fromLatin1(valueName));
    };
    parser.addOptions({valueOption("title", "TEXT"), valueOption("instructions", "FILE"),
                       valueOption("duration", "SECONDS"), valueOption("pause1", "FRAME"),
                       valueOption("pause2", "FRAME"), valueOption("pause-seconds", "N"),
                       QCommandLineOption(QStringLiteral("standing")), valueOption("clip", "CLIP.avi"),
                       valueOption("output", "OUT.dat")});
    // parse() skips the first entry as the program's name, which args does not contain.
    if (!parser.parse(QStringList{QStringLiteral("klvpack")} + args))
        return Refuse(parser.errorText() + '\n' + kUsage);
    if (!parser.positionalArguments().isEmpty())
        return Refuse(QStringLiteral("unexpected argument \"%1\"\n%2")
                          .arg(parser.positionalArguments().first(), kUsage));
    for (const char* required : {"title", "instructions", "duration", "clip", "output"}) {
        if (!parser.isSet(QString::fromLatin1(required)))
            return Refuse(QStringLiteral("--%1 is required\n%2").arg(QString::fromLatin1(required), kUsage));
    }
    // value() returns only the last of several values, so a repeated option would drop the earlier
    // ones unnoticed.
    for (const QString& name : parser.optionNames()) {
        if (parser.values(name).size() > 1)
            return Refuse(QStringLiteral("--%1 is given more than once").arg(name));
    }

    StretchFileFields fields;
    const std::optional<QByteArray> title = ToWindows1252(parser.value(QStringLiteral("title")));
    if (!title)
        return Refuse(QStringLiteral("--title: holds a character that Windows-1252 cannot store"));
    // Measured after conversion: "é" takes two bytes in UTF-8 but one here.
    if (title->size() > kTitleSize)
        return Refuse(
            QStringLiteral("--title: at most %1 bytes; the title has %2").arg(kTitleSize).arg(title->size()));
    fields.title = *title;

    QString error;
    const QString instructionsFile = parser.value(QStringLiteral("instructions"));
    const std::optional<QByteArray> instructionBytes =
        ReadInputFile(instructionsFile, kMaxInstructionsText, "the instructions", error);
    if (!instructionBytes)
        return Refuse(QStringLiteral("--instructions: ") + error);
    std::optional<QByteArray> instructions = InputTextTo1252(*instructionBytes);
    if (!instructions)
        return Refuse(QStringLiteral("--instructions: %1 holds a character that Windows-1252 cannot store")
                          .arg(instructionsFile));
    // The line end that closes a text file is not part of the instructions.
    while (instructions->endsWith('\n') || instructions->endsWith('\r'))
        instructions->chop(1);
    fields.instructions = *instructions;

    qint64 number = 0;
    // The upper limit is that of the 32-bit field in the file, so the cast below loses nothing.
    if (auto refusal =
            readNumber(parser, QStringLiteral("duration"), 1, std::numeric_limits<int32_t>::max(), number))
        return Refuse(*refusal);
    fields.duration = static_cast<int32_t>(number);
    fields.standing = parser.isSet(QStringLiteral("standing"));
    // The two arrays run in parallel: entry i of one names the option for entry i of the other.
    int* const pauseFields[] = {&fields.pause1, &fields.pause2, &fields.pauseSeconds};
    const QString pauseNames[] = {QStringLiteral("pause1"), QStringLiteral("pause2"),
                                  QStringLiteral("pause-seconds")};
    for (int i = 0; i < 3; ++i) {
        if (!parser.isSet(pauseNames[i]))
            continue;
        // One pause option is enough to write the whole attribute block; those not given are
        // stored as 0.
        fields.hasAttributes = true;
        if (auto refusal = readNumber(parser, pauseNames[i], 0, kMaxAttributeNumber, number))
            return Refuse(*refusal);
        *pauseFields[i] = static_cast<int>(number);
    }
    // Needs standing and hasAttributes to be set already, as the limits depend on both.
    if (auto refusal = checkInstructions(fields))
        return Refuse(*refusal);

    const QString clipFile = parser.value(QStringLiteral("clip"));
    const std::optional<QByteArray> clip = ReadInputFile(clipFile, kMaxClip, "a clip", error);
    if (!clip)
        return Refuse(QStringLiteral("--clip: ") + error);
    fields.clip = *clip;

    return WriteOutputFile(parser.value(QStringLiteral("output")), EncodeStretchFile(fields)) ? 0 : 1;
}
