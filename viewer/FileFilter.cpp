#include "FileFilter.h"

#include <QStringList>

namespace {

QString qtPatterns(const QString& patternList)
{
    QStringList patterns;
    for (const QString& p : patternList.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString pattern = p.trimmed();
        if (pattern.isEmpty())
            continue;
        patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
    }
    return patterns.join(QLatin1Char(' '));
}

} // namespace

QString QtFileFilter(const QString& commonDialogFilter)
{
    const QStringList parts = commonDialogFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const QString patterns = qtPatterns(parts[i + 1]);
        if (patterns.isEmpty())
            continue;
        // Qt takes the patterns from the parentheses that end the entry, so
        // those of the description are replaced when they name the same
        // patterns in the common dialog's way.
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        if (open >= 0 && description.endsWith(QLatin1Char(')')) &&
            qtPatterns(description.mid(open + 1, description.size() - open - 2)) == patterns)
            description = description.left(open).trimmed();
        const QString suffix = QLatin1Char('(') + patterns + QLatin1Char(')');
        if (description.isEmpty())
            filters << suffix;
        else
            filters << description + QLatin1Char(' ') + suffix;
    }
    return filters.join(QStringLiteral(";;"));
}
