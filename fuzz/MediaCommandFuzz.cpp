// Media command strings taken apart.

#include "FuzzTargets.h"
#include "MediaCommand.h"

#include <QString>

int FuzzMediaCommand(const uint8_t* data, size_t size)
{
    // Bytes that are not valid UTF-8 become replacement characters, so every input yields a string
    // to parse.
    const QString command =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<MediaCommand> parsed = ParseMediaCommand(command);
    // Refusing a command is a valid outcome; the rules below hold only for what was accepted.
    if (!parsed)
        return 0;
    FuzzCheck(!parsed->verb.isEmpty() && parsed->verb == parsed->verb.toLower(),
              "the verb is a lower-case word");
    for (const QString& arg : parsed->args)
        FuzzCheck(arg == arg.toLower() && !arg.isEmpty(), "the words after the device are lower case");
    // A quoted device runs to the last quote: no word after it holds one.
    const QString rest = command.trimmed().section(QLatin1Char(' '), 1).trimmed();
    // For play "a b" from 0, dropping the first word leaves "a b" from 0, which starts with a
    // quote.
    if (rest.startsWith(QLatin1Char('"'))) {
        for (const QString& arg : parsed->args)
            FuzzCheck(!arg.contains(QLatin1Char('"')), "no word after a quoted device holds a quote");
        FuzzCheck(!parsed->alias.contains(QLatin1Char('"')), "no alias after a quoted device holds a quote");
    }
    return 0;
}
