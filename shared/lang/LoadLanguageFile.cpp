#include "LoadLanguageFile.h"

#include "LanguageFileFormat.h"
#include "ProgramFolder.h"
#include "RegularFile.h"
#include "qpro32.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

void LoadLanguageFile(LangTable& table, const QString& programFolder, const QString& fileName)
{
    table.clear();
    const QString path = InFolder(programFolder, fileName);
    if (!Exist(path))
        return;
    QString reason;
    const std::optional<QByteArray> stored = ReadRegularFile(path, kMaxLanguageFileSize, &reason);
    if (!stored) {
        // A file that is there but cannot be used is worth a word: the
        // windows then show their designed texts.
        std::fprintf(stderr, "%s: the language file %s is not read: %s\n",
                     qPrintable(QCoreApplication::applicationName().toLower()),
                     QFile::encodeName(path).constData(), qPrintable(reason));
        return;
    }
    const std::optional<QByteArray> body = DecodeLanguageFile(*stored);
    if (body)
        table.addLines(*body);
}
