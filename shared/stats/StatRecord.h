#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>

// One break outcome as it lies in the statistics file: 264 bytes,
// little-endian, fields back to back with no alignment gaps.
struct StatRecord
{
    static constexpr int kSize = 264;
    static constexpr int kNameSize = 128;
    static constexpr int kNameOffset = 8; // UserName; ComputerName follows it

    int16_t Day = 0;                            // day number; valid records have 1 or more
    int32_t Seconds = 0;                        // seconds of day
    int16_t Action = 0;                         // action code
    std::array<char, kNameSize> UserName{};     // blank-padded, no terminator
    std::array<char, kNameSize> ComputerName{}; // blank-padded, no terminator
};

// The 264 bytes of a record.
QByteArray EncodeStatRecord(const StatRecord& record);
// The record held by 264 bytes at data (the caller guarantees the size).
StatRecord DecodeStatRecord(const char* data);
// A name field: the text cut to 128 bytes, or padded with blanks to 128.
std::array<char, StatRecord::kNameSize> PadName(const QByteArray& text);
// A name field without its surrounding blanks.
QByteArray TrimmedName(const std::array<char, StatRecord::kNameSize>& field);
