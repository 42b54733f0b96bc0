#include "StretchLibrary.h"

#include "RegularFile.h"
#include "Settings.h"
#include "qpro32.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Positions inside the instruction block, counted from 0.
constexpr int kAttributeSearchFrom = 999; // the search for "|" starts at character 1000
constexpr int kAttributeBar = 1007;       // "|" as character 1008 opens the attribute block
constexpr int kPauseLengthMin = 1;        // accepted range of the defaults-file override
constexpr int kPauseLengthMax = 600;

// The value of the number a field begins with (after blanks, with an
// optional sign); 0 when it begins with none. Values beyond 16 bits are
// held at the limit rather than wrapped into a different frame or length.
int16_t leadingNumber(const QByteArray& field)
{
    qsizetype i = 0;
    while (i < field.size() && field[i] == ' ')
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) {
        negative = field[i] == '-';
        ++i;
    }
    int value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
        value = std::min(value * 10 + (field[i] - '0'), 32768);
    value = negative ? -value : value;
    return static_cast<int16_t>(std::clamp(value, -32768, 32767));
}

QByteArray paddedTo(QByteArray text, int size)
{
    if (text.size() < size)
        text.append(QByteArray(size - text.size(), ' '));
    text.truncate(size);
    return text;
}

// Reads the header of one data file into the record; false (and a note on
// stderr) when the file cannot be read whole.
bool readStretchHeader(const QString& path, StretchRecord& record)
{
    // A pipe or device under the name would block or never end.
    QFile file;
    QString reason;
    if (!OpenRegularFileForReading(file, path, &reason)) {
        qWarning().noquote() << "Stretch data file skipped, cannot be read:" << QDir::toNativeSeparators(path)
                             << "-" << reason;
        return false;
    }
    const QByteArray header = file.read(kStretchHeaderSize);
    if (file.error() != QFileDevice::NoError) {
        qWarning().noquote() << "Stretch data file skipped, cannot be read:" << QDir::toNativeSeparators(path)
                             << "-" << file.errorString();
        return false;
    }
    if (!ParseStretchHeader(header, record)) {
        qWarning().noquote() << "Stretch data file skipped, shorter than its" << kStretchHeaderSize
                             << "byte header:" << QDir::toNativeSeparators(path);
        return false;
    }
    return true;
}

} // namespace

bool ParseStretchHeader(const QByteArray& header, StretchRecord& record)
{
    if (header.size() < kStretchHeaderSize)
        return false;
    record.Title = header.mid(0, kStretchTitleSize);
    record.Instructions = header.mid(kStretchTitleSize, kStretchInstructionsSize);
    Encrypt2(record.Title, kDataPassword);
    Encrypt2(record.Instructions, kDataPassword);
    record.Duration = CVL(header.mid(kStretchTitleSize + kStretchInstructionsSize, kStretchDurationSize));
    return true;
}

QString StretchFileName(const QString& programFolder, int number)
{
    return QDir(programFolder).filePath(QStringLiteral("KELVRA%1.dat").arg(number, 2, 10, QLatin1Char('0')));
}

int16_t LoadStretchLibrary(const QString& programFolder, StretchTable& Stretches, Settings& settings,
                           const ReadProfileInt& readProfileInt)
{
    Stretches = StretchTable{};
    int16_t count = 0;
    for (int n = 1; n <= kMaxStretchNumber; ++n) {
        const QString path = StretchFileName(programFolder, n);
        if (!Exist(path))
            continue;
        StretchRecord record;
        if (!readStretchHeader(path, record))
            continue;
        ParseStretchAttributes(n, record, readProfileInt);
        record.Path = path;
        record.Number = static_cast<int16_t>(n);
        Stretches[++count] = std::move(record);
    }
    settings.NumStretchesOnDisk = count;
    return count;
}

void ParseStretchAttributes(int number, StretchRecord& record, const ReadProfileInt& readProfileInt)
{
    record.Standing = false;
    record.PauseFrame1 = 0;
    record.PauseFrame2 = 0;
    record.PauseSeconds = 0;
    record.DefaultPauseSeconds = 0;
    record.Instructions = paddedTo(record.Instructions, kStretchInstructionsSize);

    if (record.Instructions.indexOf('|', kAttributeSearchFrom) == kAttributeBar) {
        const QByteArray attributes = record.Instructions.mid(kAttributeBar + 1);
        record.Instructions = paddedTo(record.Instructions.left(kAttributeBar), kStretchInstructionsSize);
        record.PauseFrame1 = leadingNumber(attributes.mid(0, 5));
        record.PauseFrame2 = leadingNumber(attributes.mid(5, 5));
        record.PauseSeconds = leadingNumber(attributes.mid(10, 5));
        record.DefaultPauseSeconds = record.PauseSeconds;
        record.Standing = attributes.at(15) == 'Y';
    } else if (record.Instructions.back() == 'Y') {
        record.Standing = true;
        record.Instructions.back() = ' ';
    }

    // The selection dialog keeps a changed pause length in the defaults
    // file; only stretches that pause at all take it.
    if (number > 0 && (record.PauseFrame1 > 0 || record.PauseFrame2 > 0) && record.PauseSeconds > 0 &&
        readProfileInt) {
        const int stored =
            readProfileInt(QStringLiteral("PauseAni"), QStringLiteral("Stretch%1").arg(number), 0);
        if (stored >= kPauseLengthMin && stored <= kPauseLengthMax)
            record.PauseSeconds = static_cast<int16_t>(stored);
    }
}
