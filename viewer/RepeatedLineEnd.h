#pragma once

#include "RecordTexts.h"
#include "StatRecord.h"

#include <array>

// Trims a name field of record after record. A file holds long runs of one
// user's and one computer's records, so the field is trimmed only when its
// 128 bytes differ from the last field's; otherwise the last answer stands.
class RepeatedNameTrim
{
public:
    // The field's bytes without their surrounding white space (as
    // TrimmedField gives them). They point into a copy the trim keeps, valid
    // until the next call.
    TrimmedBytes trimmed(const char* field);

private:
    std::array<char, StatRecord::kNameSize> m_last{};
    bool m_remembered = false;
    int m_begin = 0;
    int m_size = 0;
};
