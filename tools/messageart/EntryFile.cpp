/*
 * Turns the text of a content list into entries in one pass, line by line. The key last set is
 * remembered so that indented lines can extend its value, and a new [id] clears it. The first bad
 * line ends the pass, and the entries read so far are dropped.
 */
#include "EntryFile.h"

#include <QRegularExpression>

namespace {

bool isName(const QString& text)
{
    // Compiled once, on first use. The "+" rejects an empty name.
    static const QRegularExpression name(QStringLiteral("^[a-z0-9-]+$"));
    return name.match(text).hasMatch();
}

} // namespace

std::optional<QList<ContentEntry>> ParseContentEntries(const QByteArray& text, QString* error)
{
    QList<ContentEntry> entries;
    QByteArray key;
    // Gives callers one return expression for failure; error may be null.
    auto fail = [error](int line, const QString& what) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(line).arg(what);
        return std::nullopt;
    };
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const int number = i + 1;
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        // Safe to index, since blank lines were skipped above. Skipped lines leave key alone, so a
        // value may continue after a comment.
        if (line.at(0).isSpace()) {
            if (key.isEmpty())
                return fail(number, QStringLiteral("an indented line continues nothing"));
            QString& value = entries.last().values[key];
            value += QLatin1Char(' ') + trimmed;
            continue;
        }
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            const QString id = trimmed.mid(1, trimmed.size() - 2).trimmed();
            if (!isName(id))
                return fail(number, QStringLiteral("\"%1\" is not an id").arg(id));
            if (FindEntry(entries, id.toUtf8()))
                return fail(number, QStringLiteral("[%1] is given twice").arg(id));
            entries.append({id.toUtf8(), {}, number});
            key.clear();
            continue;
        }
        // Without "=" this is -1 and left() yields the whole line; the check below catches it.
        const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
        const QString name = trimmed.left(equals).trimmed();
        if (equals < 0 || !isName(name))
            return fail(number, QStringLiteral("expected [id] or key = value"));
        if (entries.isEmpty())
            return fail(number, QStringLiteral("%1 comes before the first [id]").arg(name));
        if (entries.last().values.contains(name.toUtf8()))
            return fail(
                number,
                QStringLiteral("%1 is given twice in [%2]").arg(name, QString::fromUtf8(entries.last().id)));
        key = name.toUtf8();
        // Splits at the first "=" only: "a = b = c" stores "b = c".
        entries.last().values.insert(key, trimmed.mid(equals + 1).trimmed());
    }
    return entries;
}

const ContentEntry* FindEntry(const QList<ContentEntry>& entries, const QByteArray& id)
{
    for (const ContentEntry& entry : entries) {
        // The result points into the list and holds only while that list is unchanged.
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}
