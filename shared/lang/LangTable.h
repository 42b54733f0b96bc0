#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <vector>

// One entry of the language table. All four are Windows-1252 bytes as the
// language file holds them; Form and Control are lower case.
struct LangEntry
{
    QByteArray Form;    // message key or window name
    QByteArray Control; // control key (name, or name(index)); may be empty
    QByteArray Text;    // text of a text line, line-break escapes replaced
    QByteArray ToolTip; // text of a tooltip line
};

// The texts of a program's language file. Each program owns one table,
// fills it once at start-up and passes it to whatever shows texts.
class LangTable
{
public:
    // The entry count is a signed 16-bit number in the file's design;
    // further entries are dropped.
    static constexpr int kMaxEntries = 32767;

    int LangCount() const { return static_cast<int>(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    // Entries 1 to LangCount, in the order of their creation (index 0 here
    // is entry 1).
    const std::vector<LangEntry>& entries() const { return m_entries; }

    void clear();
    // Handles the lines of a plain language-file body in order: text and
    // tooltip lines for one control merge into one entry, message lines
    // always make a new one. Text after the last line end is not read.
    void addLines(const QByteArray& plainBody);

    // The text of the first entry whose Form is the key (compared in lower
    // case), converted from Windows-1252; "" when there is none.
    QString LangText(QByteArrayView key) const;
    // The same text as the file's bytes.
    QByteArray LangTextBytes(QByteArrayView key) const;

private:
    void addLine(QByteArrayView line);
    LangEntry* find(const QByteArray& form, const QByteArray& control);
    void append(LangEntry&& entry);

    std::vector<LangEntry> m_entries;
    // Where each form's first entry and each (form, control) entry is, so
    // that building and looking up stay linear in the size of the file.
    QHash<QByteArray, size_t> m_firstOfForm;
    QHash<QByteArray, size_t> m_ofControl;
};

// Replaces every two-character sequence "\r", then every "\R", by a line
// break (CR LF).
void ExpandLineBreaks(QByteArray& text);
