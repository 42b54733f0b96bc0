/*
 * Judges raw name fields against the wanted names, decoding a field only when its bytes differ
 * from the last one judged and its trimmed length fits.
 */
#include "NameFilter.h"

#include "RecordTexts.h"
#include "Windows1252.h"

#include <cstring>

NameMatcher::NameMatcher(const NameFilter& filter)
{
    m_user.wanted = filter.user.trimmed();
    m_user.active = !m_user.wanted.isEmpty();
    m_computer.wanted = filter.computer.trimmed();
    m_computer.active = !m_computer.wanted.isEmpty();
}

bool NameMatcher::Field::matches(const char* field)
{
    // Compares the whole raw field, blanks included; remembered keeps the zero-filled start of
    // last from passing as a judged field.
    if (remembered && std::memcmp(field, last.data(), last.size()) == 0)
        return answer;
    std::memcpy(last.data(), field, last.size());
    remembered = true;
    const TrimmedBytes name = TrimmedField(field, StatRecord::kNameSize);
    // Every Windows-1252 byte is one character, so a name of another length
    // differs without decoding it.
    answer = name.size == wanted.size() &&
             FromWindows1252(QByteArrayView(name.data, name.size)).compare(wanted, Qt::CaseInsensitive) == 0;
    return answer;
}
