/*
 * Converts between StretchFileFields and the bytes of a stretch file. Writing pads the title and
 * the instructions with spaces to fixed sizes, puts the marks into the block and then scrambles
 * both; reading applies the same Encrypt2 call again and finds the marks by position. The marks
 * must therefore go in before scrambling and be looked for after it is undone.
 */
#include "StretchFileLayout.h"

#include "qpro32.h"

#include <QtEndian>

#include <algorithm>

namespace {

QByteArray padded(QByteArray text, int size)
{
    if (text.size() < size)
        text.append(QByteArray(size - text.size(), ' '));
    text.truncate(size);
    return text;
}

QByteArray trimmedRight(QByteArray text)
{
    while (!text.isEmpty() && text.back() == ' ')
        text.chop(1);
    return text;
}

// The value of the number a field begins with, as the programs read it.
int leadingNumber(const QByteArray& field)
{
    qsizetype i = 0;
    while (i < field.size() && field[i] == ' ')
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '-' || field[i] == '+'))
        negative = field[i++] == '-';
    int value = 0;
    // Capping at 32768 keeps long digit runs from overflowing and still lets -32768 through:
    // "99999" stops at 32768 and is clamped to 32767. A blank field gives 0.
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
        value = std::min(value * 10 + (field[i] - '0'), 32768);
    return std::clamp(negative ? -value : value, -32768, 32767);
}

} // namespace

QByteArray PlainInstructionBlock(const StretchFileFields& fields)
{
    QByteArray block = padded(fields.instructions, kBlockSize);
    if (fields.hasAttributes) {
        // Three fields of 5 and one flag make 16 characters, 17 with the bar, exactly what is left
        // from character 1008 to 1024. A pause1 of 120 is stored as "  120"; a number of more than
        // five characters would lengthen the block.
        const QByteArray attributes =
            QByteArray::number(fields.pause1).rightJustified(kAttributeFieldSize) +
            QByteArray::number(fields.pause2).rightJustified(kAttributeFieldSize) +
            QByteArray::number(fields.pauseSeconds).rightJustified(kAttributeFieldSize) +
            (fields.standing ? 'Y' : ' ');
        block.replace(kAttributeBarPosition - 1, kBlockSize - kAttributeBarPosition + 1, '|' + attributes);
    } else if (fields.standing) {
        block[kBlockSize - 1] = 'Y';
    }
    return block;
}

QByteArray EncodeStretchFile(const StretchFileFields& fields)
{
    QByteArray title = padded(fields.title, kTitleSize);
    QByteArray block = PlainInstructionBlock(fields);
    Encrypt2(title, kDataPassword);
    Encrypt2(block, kDataPassword);
    QByteArray duration(4, '\0');
    qToLittleEndian<int32_t>(fields.duration, duration.data());
    return title + block + duration + fields.clip;
}

std::optional<StretchFileFields> DecodeStretchFile(const QByteArray& bytes)
{
    // 1092 bytes guarantee a full block, so the positions looked at below exist; the clip may be
    // empty.
    if (bytes.size() < kHeaderSize)
        return std::nullopt;
    StretchFileFields fields;
    QByteArray title = bytes.left(kTitleSize);
    QByteArray block = bytes.mid(kTitleSize, kBlockSize);
    Encrypt2(title, kDataPassword);
    Encrypt2(block, kDataPassword);
    fields.title = trimmedRight(title);
    fields.duration = CVL(bytes.mid(kTitleSize + kBlockSize, 4));
    fields.clip = bytes.mid(kHeaderSize);

    if (block.indexOf('|', kAttributeSearchFrom - 1) == kAttributeBarPosition - 1) {
        const QByteArray attributes = block.mid(kAttributeBarPosition);
        fields.hasAttributes = true;
        fields.pause1 = leadingNumber(attributes.mid(0, kAttributeFieldSize));
        fields.pause2 = leadingNumber(attributes.mid(kAttributeFieldSize, kAttributeFieldSize));
        fields.pauseSeconds = leadingNumber(attributes.mid(2 * kAttributeFieldSize, kAttributeFieldSize));
        fields.standing = attributes.at(3 * kAttributeFieldSize) == 'Y';
        block.truncate(kInstructionsWithAttributes);
    } else if (block.back() == 'Y') {
        // The "Y" goes before trimming, or it would shield the spaces padded in front of it.
        fields.standing = true;
        block.chop(1);
    }
    fields.instructions = trimmedRight(block);
    return fields;
}
