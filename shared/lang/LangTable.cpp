#include "LangTable.h"

#include "Windows1252.h"
#include "qpro32.h"

namespace {

// Keys and names lose their surrounding blanks (spaces) and their case.
QByteArray keyPart(QByteArrayView part)
{
    qsizetype begin = 0;
    qsizetype end = part.size();
    while (begin < end && part[begin] == ' ')
        ++begin;
    while (end > begin && part[end - 1] == ' ')
        --end;
    return part.sliced(begin, end - begin).toByteArray().toLower();
}

} // namespace

void ExpandLineBreaks(QByteArray& text)
{
    text.replace("\\r", "\r\n");
    text.replace("\\R", "\r\n");
}

void LangTable::addLines(const QByteArray& plainBody)
{
    const qsizetype size = plainBody.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = plainBody[i];
        if (c != '\r' && c != '\n')
            continue;
        addLine(QByteArrayView(plainBody).sliced(start, i - start));
        if (c == '\r' && i + 1 < size && plainBody[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
}

void LangTable::addLine(QByteArrayView line)
{
    const qsizetype firstComma = line.indexOf(',');
    if (firstComma < 0)
        return;
    const qsizetype secondComma = line.sliced(firstComma + 1).indexOf(',');
    if (secondComma < 0)
        return;
    const qsizetype valueStart = firstComma + 1 + secondComma + 1;

    LangEntry working;
    working.Form = keyPart(line.first(firstComma));
    QByteArray second = keyPart(line.sliced(firstComma + 1, secondComma));
    const QByteArray value = line.sliced(valueStart).toByteArray();

    const qsizetype tip = second.indexOf(".tooltip");
    if (tip >= 0) {
        working.Control = second.left(tip);
        working.ToolTip = value;
        if (LangEntry* existing = find(working.Form, working.Control)) {
            existing->ToolTip = working.ToolTip;
            return;
        }
    } else {
        working.Control = std::move(second);
        working.Text = value;
        ExpandLineBreaks(working.Text);
        // Message lines (no control) are never merged: a key given twice
        // makes two entries, and the first one is the one looked up.
        if (!CSNull(working.Control)) {
            if (LangEntry* existing = find(working.Form, working.Control)) {
                existing->Text = working.Text;
                return;
            }
        }
    }
    if (LangCount() < kMaxEntries)
        m_entries.push_back(std::move(working));
}

LangEntry* LangTable::find(const QByteArray& form, const QByteArray& control)
{
    for (LangEntry& entry : m_entries) {
        if (entry.Form == form && entry.Control == control)
            return &entry;
    }
    return nullptr;
}

QByteArray LangTable::LangTextBytes(QByteArrayView key) const
{
    const QByteArray form = key.toByteArray().toLower();
    for (const LangEntry& entry : m_entries) {
        if (entry.Form == form)
            return entry.Text;
    }
    return {};
}

QString LangTable::LangText(QByteArrayView key) const
{
    return FromWindows1252(LangTextBytes(key));
}
