#include "RepeatedLineEnd.h"
#include "ViewerTestSupport.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A full 128-byte field: the text, then blanks.
std::array<char, StatRecord::kNameSize> Field(const QByteArray& text)
{
    return PadName(text);
}

StatRecord Record(int action, const std::array<char, StatRecord::kNameSize>& user,
                  const std::array<char, StatRecord::kNameSize>& computer)
{
    StatRecord record = MakeRecord(20000, 0, action);
    record.UserName = user;
    record.ComputerName = computer;
    return record;
}

} // namespace

TEST(RepeatedLineEnd, GivesWhatMakingEachLineEndAfreshGives)
{
    // One sequence of records, each looked at after the one before: repeats,
    // changed codes and names, and names that differ only in blanks around
    // the same text or only behind the part the trim keeps.
    ActionNameBytes names;
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = "name" + QByteArray::number(static_cast<int>(i));
    auto tabbed = Field("ann");
    tabbed[3] = '\t';
    auto lastByte = Field("ann");
    lastByte[StatRecord::kNameSize - 1] = 'x';
    std::array<char, StatRecord::kNameSize> full;
    full.fill('w');
    const auto pc = Field("PC1");
    const std::vector<StatRecord> records = {
        Record(1, Field("ann"), pc),
        Record(1, Field("ann"), pc),           // repeated
        Record(3, Field("ann"), pc),           // another code, same names
        Record(1, Field("ann"), pc),           // the first code again
        Record(1, Field("bob"), pc),           // user changed
        Record(1, Field("bob"), Field("PC2")), // computer changed
        Record(3, Field("ann"), pc),           // back again
        Record(3, Field("  ann"), pc),         // the same name after the trim, other bytes
        Record(3, tabbed, pc),                 // only trailing white space differs
        Record(3, lastByte, pc),               // differs far behind the name
        Record(3, Field("ann x"), pc),         // differs just after the name
        Record(3, Field("ann"), lastByte),     // the computer's last byte
        Record(0, Field(""), Field("")),       // all blanks
        Record(10, Field(""), Field("")),      // the last code with a slot
        Record(11, Field(""), Field("")),      // codes beyond it and below zero
        Record(-32768, Field(""), Field("")),  //
        Record(11, Field(""), Field("")),      //
        Record(32767, full, full),             // no blanks at all
        Record(7, Field(" \t inner  gap "), pc),
    };
    RepeatedLineEnd ends(names);
    for (size_t i = 0; i < records.size(); ++i) {
        const StatRecord& record = records[i];
        const QByteArray expected = "," + QByteArray::number(record.Action) + "," +
                                    names[static_cast<size_t>(ActionNameIndex(record.Action))] + "," +
                                    TrimmedName(record.UserName) + "," + TrimmedName(record.ComputerName) +
                                    "\r\n";
        // Each record lies in its own buffer, which is gone before the
        // answer is read: the answer must not point into it.
        QByteArray buffer = EncodeStatRecord(record);
        const QByteArray& answer = ends.of(buffer.constData());
        buffer.fill('#');
        EXPECT_EQ(answer, expected) << "record " << i;
    }
}
