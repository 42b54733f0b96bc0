#pragma once

#include "ActionNames.h"
#include "StatRecord.h"

#include <QByteArray>

#include <array>

// The end of a record's export line, everything after its time: the action
// code, the action name, the user and the computer (each after a comma,
// the names without their surrounding white space) and CR LF. A file holds
// long runs of one user's and one computer's records with a handful of
// action codes, so an end is made once per code while the two name fields
// stay byte for byte the same, and only handed out again after that.
class RepeatedLineEnd
{
public:
    explicit RepeatedLineEnd(const ActionNameBytes& names) : m_names(names) {}

    // The line end of the record at data (all its bytes); valid until the
    // next call.
    const QByteArray& of(const char* record);

private:
    static constexpr int kFieldsSize = 2 * StatRecord::kNameSize;

    const ActionNameBytes& m_names;
    std::array<char, kFieldsSize> m_fields{}; // the user and computer fields the ends were made for
    bool m_remembered = false;
    std::array<QByteArray, 11> m_byCode; // codes 0 to 10; empty until made
    QByteArray m_other;                  // any other code, made each time
};
