#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

// A stretch data file: the 64-byte title and the 1024-byte instruction
// block, each scrambled with the data password, the duration as a plain
// little-endian 32-bit integer, then the AVI clip to the end of the file.
inline constexpr int kTitleSize = 64;
inline constexpr int kBlockSize = 1024;
inline constexpr int kHeaderSize = kTitleSize + kBlockSize + 4;
// With attributes, "|" is character 1008 of the block and nothing before
// it from character 1000 on may be a "|".
inline constexpr int kAttributeBarPosition = 1008;
inline constexpr int kAttributeSearchFrom = 1000;
inline constexpr int kInstructionsWithAttributes = kAttributeBarPosition - 1;
// Five characters per number in the attribute block.
inline constexpr int kAttributeFieldSize = 5;

struct StretchFileFields
{
    QByteArray title;        // without padding
    QByteArray instructions; // without padding
    int32_t duration = 0;
    bool standing = false;
    bool hasAttributes = false; // the attribute block is written
    int pause1 = 0;
    int pause2 = 0;
    int pauseSeconds = 0;
    QByteArray clip;
};

// The plain 1024-byte instruction block of the fields (before scrambling).
// The fields must fit: see the checks of the stretch command.
QByteArray PlainInstructionBlock(const StretchFileFields& fields);
// The bytes of the stretch data file of the fields.
QByteArray EncodeStretchFile(const StretchFileFields& fields);
// The fields that the programs read from a stretch data file, or nothing
// when the file is shorter than its header. Texts come back with the
// trailing spaces trimmed.
std::optional<StretchFileFields> DecodeStretchFile(const QByteArray& bytes);
