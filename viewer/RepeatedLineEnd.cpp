#include "RepeatedNameTrim.h"

#include <cstring>

TrimmedBytes RepeatedNameTrim::trimmed(const char* field)
{
    if (!m_remembered || std::memcmp(field, m_last.data(), m_last.size()) != 0) {
        std::memcpy(m_last.data(), field, m_last.size());
        m_remembered = true;
        const TrimmedBytes name = TrimmedField(m_last.data(), StatRecord::kNameSize);
        m_begin = static_cast<int>(name.data - m_last.data());
        m_size = name.size;
    }
    return {m_last.data() + m_begin, m_size};
}
