#pragma once

#include "StatRecord.h"

#include <QString>

#include <array>

// Which records the report keeps by the names they carry. A name left empty
// keeps every record; otherwise the record's name without its surrounding
// blanks must be that name, letters in either case. The list, the counts,
// the chart and the export all apply it, besides the date range.
struct NameFilter
{
    QString user;
    QString computer;

    bool isEmpty() const { return user.trimmed().isEmpty() && computer.trimmed().isEmpty(); }
};

// Applies a NameFilter to raw records during one pass. A file mostly holds
// long runs of one computer's records, so each field remembers the last
// bytes it judged and its answer.
class NameMatcher
{
public:
    explicit NameMatcher(const NameFilter& filter);

    // True when the record lying at data carries the names asked for.
    bool keeps(const char* data)
    {
        return (!m_user.active || m_user.matches(data + kUserOffset)) &&
               (!m_computer.active || m_computer.matches(data + kComputerOffset));
    }

private:
    static constexpr int kUserOffset = StatRecord::kNameOffset;
    static constexpr int kComputerOffset = StatRecord::kNameOffset + StatRecord::kNameSize;

    struct Field
    {
        QString wanted;
        bool active = false;
        bool remembered = false;
        bool answer = false;
        std::array<char, StatRecord::kNameSize> last{};

        bool matches(const char* field);
    };

    Field m_user;
    Field m_computer;
};
