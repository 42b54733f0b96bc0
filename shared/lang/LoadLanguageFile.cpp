#include "LoadLanguageFile.h"

#include "LanguageFileFormat.h"
#include "ProgramFolder.h"
#include "qpro32.h"

#include <QFile>

void LoadLanguageFile(LangTable& table, const QString& programFolder, const QString& fileName)
{
    table.clear();
    const QString path = InFolder(programFolder, fileName);
    if (!Exist(path))
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Whatever could be read before a read error is used.
    const std::optional<QByteArray> body = DecodeLanguageFile(file.readAll());
    if (body)
        table.addLines(*body);
}
