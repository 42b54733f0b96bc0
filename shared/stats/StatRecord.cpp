/*
 * Converts records between the struct and their 264-byte file form, and names between free text
 * and fixed blank-padded fields. Fields are copied one by one, because the compiler may put gaps
 * in the struct.
 */
#include "StatRecord.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

QByteArray EncodeStatRecord(const StatRecord& record)
{
    QByteArray bytes(StatRecord::kSize, '\0');
    char* p = bytes.data();
    // Offsets follow from the sizes: 2 + 4 + 2 puts the names at 8, 8 + 128 gives 136, and the end
    // is 264; DecodeStatRecord must use the same ones.
    qToLittleEndian<int16_t>(record.Day, p);
    qToLittleEndian<int32_t>(record.Seconds, p + 2);
    qToLittleEndian<int16_t>(record.Action, p + 6);
    std::memcpy(p + 8, record.UserName.data(), StatRecord::kNameSize);
    std::memcpy(p + 136, record.ComputerName.data(), StatRecord::kNameSize);
    return bytes;
}

StatRecord DecodeStatRecord(const char* data)
{
    StatRecord r;
    r.Day = qFromLittleEndian<int16_t>(data);
    r.Seconds = qFromLittleEndian<int32_t>(data + 2);
    r.Action = qFromLittleEndian<int16_t>(data + 6);
    std::memcpy(r.UserName.data(), data + 8, StatRecord::kNameSize);
    std::memcpy(r.ComputerName.data(), data + 136, StatRecord::kNameSize);
    return r;
}

std::array<char, StatRecord::kNameSize> PadName(const QByteArray& text)
{
    std::array<char, StatRecord::kNameSize> field;
    // A 5-byte text keeps 123 of these blanks.
    field.fill(' ');
    std::copy_n(text.constData(), std::min<qsizetype>(text.size(), StatRecord::kNameSize), field.begin());
    return field;
}

QByteArray TrimmedName(const std::array<char, StatRecord::kNameSize>& field)
{
    return QByteArray(field.data(), StatRecord::kNameSize).trimmed();
}
