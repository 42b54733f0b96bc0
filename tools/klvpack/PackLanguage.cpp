#include "Commands.h"
#include "LanguageFileFormat.h"

int PackLanguageCommand(const QStringList& args)
{
    if (args.size() != 2)
        return Refuse(QStringLiteral("usage: klvpack lang PLAIN.txt OUT.LNG"));
    QString error;
    std::optional<QByteArray> text = ReadInputFile(args[0], kMaxLanguageText, "a language text", error);
    if (!text)
        return Refuse(error);
    QByteArray body = std::move(*text);
    // The loader drops text after the last line end, so a source whose last
    // line lacks one would lose it silently.
    if (!body.isEmpty() && !body.endsWith('\n') && !body.endsWith('\r'))
        body += "\r\n";
    return WriteOutputFile(args[1], EncodeLanguageFile(body)) ? 0 : 1;
}
