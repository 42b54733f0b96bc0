#pragma once

#include "qpro32.h"

#include <QByteArray>
#include <QtEndian>

#include <cstdint>

// Stretch data files made byte by byte for the tests, independent of any
// packer: a scrambled 64-byte title, a scrambled 1024-byte instruction
// block, the duration little-endian, then the clip.

inline QByteArray PaddedBytes(QByteArray text, int size)
{
    text.append(QByteArray(qMax<qsizetype>(0, size - text.size()), ' '));
    text.truncate(size);
    return text;
}

// An instruction block with the attribute block: the instructions in
// characters 1 to 1007, "|" in 1008, then the 16 attribute characters.
inline QByteArray BlockWithAttributes(const QByteArray& instructions, const QByteArray& attributes)
{
    return PaddedBytes(instructions, 1007) + '|' + PaddedBytes(attributes, 16);
}

inline QByteArray StretchFileBytes(const QByteArray& title, const QByteArray& block, int32_t duration,
                                   const QByteArray& clip)
{
    QByteArray scrambledTitle = PaddedBytes(title, 64);
    QByteArray scrambledBlock = PaddedBytes(block, 1024);
    Encrypt2(scrambledTitle, kDataPassword);
    Encrypt2(scrambledBlock, kDataPassword);
    QByteArray durationBytes(4, '\0');
    qToLittleEndian<int32_t>(duration, durationBytes.data());
    return scrambledTitle + scrambledBlock + durationBytes + clip;
}

// Clip bytes that differ from position to position, so a shifted or
// reordered copy shows.
inline QByteArray PatternBytes(int size, int seed = 0)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 31 + i / 251 + seed * 7) & 0xFF);
    return bytes;
}
