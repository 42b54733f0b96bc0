#include "RepeatedNameTrim.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <vector>

namespace {

QByteArray Text(TrimmedBytes bytes)
{
    return QByteArray(bytes.data, bytes.size);
}

// A full 128-byte field: the text, then blanks.
QByteArray Field(const QByteArray& text)
{
    const std::array<char, StatRecord::kNameSize> field = PadName(text);
    return QByteArray(field.data(), StatRecord::kNameSize);
}

} // namespace

TEST(RepeatedNameTrim, GivesWhatTrimmingEachFieldAfreshGives)
{
    // One sequence of fields, each trimmed after the one before: repeats,
    // changes, and fields that differ only in blanks around the same name
    // or only behind the part the trim keeps.
    QByteArray tabbed = Field("ann");
    tabbed[3] = '\t';
    QByteArray lastByte = Field("ann");
    lastByte[StatRecord::kNameSize - 1] = 'x';
    QByteArray full(StatRecord::kNameSize, 'w');
    const std::vector<QByteArray> fields = {
        Field("ann"),
        Field("ann"),             // repeated
        Field("bob"),             // changed
        Field("ann"),             // back again
        Field("  ann"),           // the same name after the trim, other bytes
        Field("ann"),             //
        tabbed,                   // only trailing white space differs
        lastByte,                 // differs far behind the name
        Field("ann x"),           // differs just after the name
        Field("ann"),             //
        Field(""),                // all blanks
        Field(""),                //
        full,                     // no blanks at all
        full,                     //
        Field(" \t inner  gap "), //
        Field("ann"),
    };
    RepeatedNameTrim trim;
    for (size_t i = 0; i < fields.size(); ++i) {
        // Each field lies in its own buffer, which is gone before the
        // answer is read: the answer must not point into it.
        QByteArray buffer = fields[i];
        const TrimmedBytes answer = trim.trimmed(buffer.constData());
        const QByteArray expected = Text(TrimmedField(fields[i].constData(), StatRecord::kNameSize));
        buffer.fill('#');
        EXPECT_EQ(Text(answer), expected) << "field " << i;
    }
}
