/*
 * Splits a command string into verb, device and remaining words, without checking that the verb is
 * known or the words make sense.
 */
#include "MediaCommand.h"

#include <QRegularExpression>

std::optional<MediaCommand> ParseMediaCommand(const QString& command)
{
    const QString text = command.trimmed();
    if (text.isEmpty())
        return std::nullopt;

    MediaCommand result;
    const qsizetype verbEnd = text.indexOf(QLatin1Char(' '));
    result.verb = (verbEnd < 0 ? text : text.left(verbEnd)).toLower();
    QString rest = verbEnd < 0 ? QString() : text.mid(verbEnd + 1).trimmed();

    QString tail;
    if (rest.startsWith(QLatin1Char('"'))) {
        const qsizetype closing = rest.lastIndexOf(QLatin1Char('"'));
        // The only quote is the opening one.
        if (closing <= 0)
            return std::nullopt;
        // For "/x.mp3" in quotes the closing quote is at 7, so six characters are taken from 1.
        result.device = rest.mid(1, closing - 1);
        tail = rest.mid(closing + 1);
    } else if (result.verb == QLatin1String("open")) {
        const qsizetype alias = rest.lastIndexOf(QLatin1String(" alias "), -1, Qt::CaseInsensitive);
        result.device = alias < 0 ? rest : rest.left(alias);
        // The tail keeps the word alias, which the loop below needs: /a b.mp3 alias Song gives the
        // device /a b.mp3 and the alias Song.
        tail = alias < 0 ? QString() : rest.mid(alias);
    } else {
        const qsizetype deviceEnd = rest.indexOf(QLatin1Char(' '));
        result.device = deviceEnd < 0 ? rest : rest.left(deviceEnd);
        tail = deviceEnd < 0 ? QString() : rest.mid(deviceEnd + 1);
    }

    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = tail.split(blanks, Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (result.verb == QLatin1String("open") &&
            words[i].compare(QLatin1String("alias"), Qt::CaseInsensitive) == 0 && i + 1 < words.size()) {
            // The name keeps its case and is consumed here, so it does not end up in args.
            result.alias = words[++i];
            continue;
        }
        result.args << words[i].toLower();
    }
    return result;
}
