#pragma once

#include <QByteArray>

#include <vector>

// The date and time texts of records (Num2Date, Num2Time), each worked out
// once per day and per second of day: a large file repeats them millions of
// times.
class RecordTexts
{
public:
    const QByteArray& date(int day);
    const QByteArray& time(int seconds);

private:
    std::vector<QByteArray> m_dates;
    std::vector<QByteArray> m_times;
    QByteArray m_other;
};

// The bytes of a name field without their surrounding white space (as
// TrimmedName gives them), as a pointer into the field and a length.
struct TrimmedBytes
{
    const char* data;
    int size;
};
TrimmedBytes TrimmedField(const char* field, int size);
