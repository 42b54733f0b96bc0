/*
 * One template serves both overloads, moving an index inward from each end and copying what lies
 * between.
 */
#include "TrimSpaces.h"

namespace {

template <typename Text, typename Char> Text trimmed(const Text& text, Char space)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == space)
        ++begin;
    // Stopping at begin makes a text of spaces alone come out empty.
    while (end > begin && text.at(end - 1) == space)
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

QString TrimSpaces(const QString& text)
{
    return trimmed(text, QLatin1Char(' '));
}

QByteArray TrimSpaces(const QByteArray& text)
{
    return trimmed(text, ' ');
}
