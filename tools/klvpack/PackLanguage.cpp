#include "Commands.h"
#include "LanguageFileFormat.h"
#include "Text1252.h"

int PackLanguageCommand(const QStringList& args)
{
    if (args.size() < 2)
        return Refuse(QStringLiteral("usage: klvpack lang PLAIN.txt [MORE.txt ...] OUT.LNG"));
    // Several plain files make one language file, in the order given: a
    // translation of the windows' texts and one of the stretches, say.
    QByteArray body;
    for (const QString& name : args.first(args.size() - 1)) {
        QString error;
        const std::optional<QByteArray> read =
            ReadInputFile(name, kMaxLanguageText, "a language text", error);
        if (!read)
            return Refuse(error);
        const std::optional<QByteArray> text = InputTextTo1252(*read);
        if (!text)
            return Refuse(QStringLiteral("%1 holds a character that Windows-1252 cannot store").arg(name));
        body += *text;
        // The loader drops text after the last line end, so a source whose
        // last line lacks one would lose it silently (or run into the next).
        if (!body.isEmpty() && !body.endsWith('\n') && !body.endsWith('\r'))
            body += "\r\n";
    }
    return WriteOutputFile(args.last(), EncodeLanguageFile(body)) ? 0 : 1;
}
