/*
 * Builds the part of an export line that follows the time and hands it out again while the same
 * two name fields recur. A change in either field empties all the ends kept per code.
 */
#include "RepeatedLineEnd.h"

#include "RecordTexts.h"
#include "StatFileReading.h"

#include <charconv>
#include <cstring>

const QByteArray& RepeatedLineEnd::of(const char* record)
{
    // One comparison covers both names, because the computer field directly follows the user
    // field.
    const char* fields = record + StatRecord::kNameOffset;
    if (!m_remembered || std::memcmp(fields, m_fields.data(), kFieldsSize) != 0) {
        std::memcpy(m_fields.data(), fields, kFieldsSize);
        m_remembered = true;
        for (QByteArray& end : m_byCode)
            end.clear();
    }
    const int action = RecordAction(record);
    QByteArray& end = action >= 0 && action < static_cast<int>(m_byCode.size())
                          ? m_byCode[static_cast<size_t>(action)]
                          : m_other;
    // A finished end holds at least its commas, so empty means not made. m_other is always
    // rebuilt, since different codes share it.
    if (!end.isEmpty() && &end != &m_other)
        return end;

    // Eight bytes hold any 16-bit code; the longest, -32768, takes six.
    char code[8];
    const char* codeEnd = std::to_chars(code, code + sizeof code, action).ptr;
    const TrimmedBytes user = TrimmedField(m_fields.data(), StatRecord::kNameSize);
    const TrimmedBytes computer =
        TrimmedField(m_fields.data() + StatRecord::kNameSize, StatRecord::kNameSize);
    end.clear();
    end.append(',').append(code, codeEnd - code).append(',');
    end.append(m_names[static_cast<size_t>(ActionNameIndex(action))]).append(',');
    end.append(user.data, user.size).append(',');
    end.append(computer.data, computer.size).append("\r\n");
    return end;
}
