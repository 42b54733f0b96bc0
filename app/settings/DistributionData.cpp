/*
 * Reads scrambled records of fixed size into StretchInfo and turns some of them into settings.
 * LoadDistributionData returns how many records it read, and ApplyDistributionData needs that
 * count. The same Encrypt2 call with the same password serves both to scramble and to unscramble.
 */
#include "DistributionData.h"

#include "ProgramFolder.h"
#include "RegularFile.h"
#include "TextValues.h"
#include "qpro32.h"

#include <QFile>

namespace {

int64_t recordNumber(const QByteArray& record)
{
    return LeadingNumber(record);
}

// A value that does not fit, such as 40000, leaves the field as it was.
void takeInt16(int16_t& field, int64_t value)
{
    if (FitsInt16(value))
        field = static_cast<int16_t>(value);
}

} // namespace

int ReadDistributionRecords(const QByteArray& bytes, Settings& settings)
{
    // The division drops an incomplete last record; entries past the count keep their contents.
    const qsizetype count =
        std::min<qsizetype>(bytes.size() / kStretchInfoRecordSize, kMaxDistributionRecords);
    for (qsizetype k = 0; k < count; ++k) {
        QByteArray record = bytes.mid(k * kStretchInfoRecordSize, kStretchInfoRecordSize);
        Encrypt2(record, kDataPassword);
        settings.StretchInfo[static_cast<size_t>(k)] = record;
    }
    return static_cast<int>(count);
}

int LoadDistributionData(SettingsContext& context)
{
    QFile file;
    if (!OpenRegularFileForReading(file, InFolder(context.programFolder, QStringLiteral("KELVARA.DAT"))))
        return 0;
    // No more than the records that count are read, whatever the file's size.
    const QByteArray bytes = file.read(static_cast<qint64>(kStretchInfoRecordSize) * kMaxDistributionRecords);
    return ReadDistributionRecords(bytes, context.settings);
}

void ApplyDistributionData(SettingsContext& context, int count)
{
    Settings& s = context.settings;
    const auto& info = s.StretchInfo;
    for (int k = 0; k < 16; ++k) {
        // Each record packs sixteen numbers of three characters: k = 2 reads characters 6 to 8,
        // for pictures 2 and 18.
        takeInt16(s.ImageSeconds[k], recordNumber(info[31].mid(3 * k, 3)));
        takeInt16(s.ImageSeconds[16 + k], recordNumber(info[36].mid(3 * k, 3)));
    }
    if (s.ImageSeconds[0] == 0)
        s.ImageSeconds[0] = 4;
    // Index 13 is the fourteenth record, hence the 14. Zero or less keeps the present interval.
    if (count >= 14 && recordNumber(info[13]) > 0)
        takeInt16(s.Interval, recordNumber(info[13]));
    if (count >= 23 && recordNumber(info[22]) > 0)
        takeInt16(s.NumStretches, recordNumber(info[22]));
    if (TrimSpaces(info[35]) == "NO") {
        s.VoiceAvailable = false;
        s.VoiceInstruction = false;
    }
    if (TrimSpaces(info[37]) == "NO") {
        s.MusicAvailable = false;
        s.Sound = 0;
    }
    takeInt16(s.MinimumInterval, recordNumber(info[42]));
    // Comes last, so the minimum also holds for an interval just read: 20 with a minimum of 30
    // becomes 30.
    if (s.Interval < s.MinimumInterval)
        s.Interval = s.MinimumInterval;
}

QByteArray ScrambledStretchInfo(const QByteArray& record)
{
    // Cut or padded with blanks to exactly one record before scrambling, so the padding is
    // scrambled too.
    QByteArray bytes = record.left(kStretchInfoRecordSize);
    bytes.append(kStretchInfoRecordSize - bytes.size(), ' ');
    Encrypt2(bytes, kDataPassword);
    return bytes;
}

QByteArray UnscrambledStretchInfo(const QByteArray& stored)
{
    QByteArray bytes = stored;
    Encrypt2(bytes, kDataPassword);
    return bytes;
}
