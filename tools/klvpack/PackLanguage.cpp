#include "Commands.h"
#include "LanguageFileFormat.h"

#include <QFile>

int PackLanguageCommand(const QStringList& args)
{
    if (args.size() != 2)
        return Refuse(QStringLiteral("usage: klvpack lang PLAIN.txt OUT.LNG"));
    QFile in(args[0]);
    if (!in.open(QIODevice::ReadOnly))
        return Refuse(QStringLiteral("cannot read %1: %2").arg(args[0], in.errorString()));
    QByteArray body = in.readAll();
    // The loader drops text after the last line end, so a source whose last
    // line lacks one would lose it silently.
    if (!body.isEmpty() && !body.endsWith('\n') && !body.endsWith('\r'))
        body += "\r\n";
    return WriteOutputFile(args[1], EncodeLanguageFile(body)) ? 0 : 1;
}
