#pragma once

#include "StatRecord.h"

#include <QByteArray>
#include <QStringList>

#include <array>
#include <set>

// The different user and computer names met in a pass over a statistics
// file, which the name filters offer to choose from. At most kMostNames of
// each are kept, so a file of endless different names costs no more.
class NamesSeen
{
public:
    static constexpr size_t kMostNames = 500;

    // Notes the names of the record lying at data.
    void add(const char* data)
    {
        m_users.add(data + StatRecord::kNameOffset);
        m_computers.add(data + StatRecord::kNameOffset + StatRecord::kNameSize);
    }

    // The names without their surrounding blanks, sorted regardless of the
    // case of their letters (capitals first among names that differ only
    // there); names of blanks only are left out.
    QStringList users() const { return m_users.sorted(); }
    QStringList computers() const { return m_computers.sorted(); }

private:
    struct Names
    {
        std::set<QByteArray> names;
        bool remembered = false;
        std::array<char, StatRecord::kNameSize> last{};

        void add(const char* field);
        QStringList sorted() const;
    };

    Names m_users;
    Names m_computers;
};
