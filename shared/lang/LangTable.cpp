/*
 * Builds the table of texts from a plain language-file body and looks texts up in it. The body is
 * cut into lines, and each line is split at its first two commas into form, control and value,
 * which either update an entry already there or append a new one. Both hashes hold positions in
 * m_entries, so entries must be added through append, which keeps the three in step, and are never
 * removed singly.
 */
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

// Form and control in one key that no other pair gives.
QByteArray controlKey(const QByteArray& form, const QByteArray& control)
{
    // The length in front marks where the form ends: "ab" with "c" gives "2:abc", while "a" with
    // "bc" gives "1:abc".
    return QByteArray::number(form.size()) + ':' + form + control;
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
    // This position counts from just after the first comma. For "main,ok,Yes, go" the commas are
    // at 4 and 2, so the value starts at 4 + 1 + 2 + 1 = 8 and keeps its own comma.
    const qsizetype secondComma = line.sliced(firstComma + 1).indexOf(',');
    if (secondComma < 0)
        return;
    const qsizetype valueStart = firstComma + 1 + secondComma + 1;

    LangEntry working;
    working.Form = keyPart(line.first(firstComma));
    QByteArray second = keyPart(line.sliced(firstComma + 1, secondComma));
    const QByteArray value = line.sliced(valueStart).toByteArray();

    // The key part is already in lower case, so ".ToolTip" is found in any spelling. Line-break
    // escapes are expanded for texts but not for tooltips.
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
    // The limit stops new entries only; lines that merge into an existing entry still take effect
    // in a full table.
    if (LangCount() < kMaxEntries)
        append(std::move(working));
}

void LangTable::clear()
{
    m_entries.clear();
    m_firstOfForm.clear();
    m_ofControl.clear();
}

void LangTable::append(LangEntry&& entry)
{
    const size_t index = m_entries.size();
    // The first entry of a name is the one found, as a search from the
    // start would find it.
    if (!m_firstOfForm.contains(entry.Form))
        m_firstOfForm.insert(entry.Form, index);
    // Built before the entry is moved into the vector below, which leaves its strings unusable.
    const QByteArray key = controlKey(entry.Form, entry.Control);
    if (!m_ofControl.contains(key))
        m_ofControl.insert(key, index);
    m_entries.push_back(std::move(entry));
}

LangEntry* LangTable::find(const QByteArray& form, const QByteArray& control)
{
    // The pointer returned goes into the vector, so it holds only until the next append or clear.
    const auto found = m_ofControl.constFind(controlKey(form, control));
    return found == m_ofControl.cend() ? nullptr : &m_entries[*found];
}

QByteArray LangTable::LangTextBytes(QByteArrayView key) const
{
    // Only the form is compared, so the first entry may also come from a control or tooltip line.
    const auto found = m_firstOfForm.constFind(key.toByteArray().toLower());
    return found == m_firstOfForm.cend() ? QByteArray() : m_entries[*found].Text;
}

QString LangTable::LangText(QByteArrayView key) const
{
    return FromWindows1252(LangTextBytes(key));
}
