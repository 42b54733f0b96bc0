#include "NamesSeen.h"

#include "RecordTexts.h"
#include "Windows1252.h"

#include <algorithm>
#include <cstring>

void NamesSeen::Names::add(const char* field)
{
    // Records of one computer follow one another: most fields repeat the
    // one before.
    if (remembered && std::memcmp(field, last.data(), last.size()) == 0)
        return;
    std::memcpy(last.data(), field, last.size());
    remembered = true;
    if (names.size() >= kMostNames)
        return;
    const TrimmedBytes name = TrimmedField(field, StatRecord::kNameSize);
    if (name.size > 0)
        names.emplace(name.data, name.size);
}

QStringList NamesSeen::Names::sorted() const
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(names.size()));
    for (const QByteArray& name : names)
        list << FromWindows1252(name);
    // Names that differ only in case keep one order: capitals first.
    std::sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return list;
}
