#include "TempFiles.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>

QString StripNulls(const QString& text)
{
    QString result = text;
    result.replace(QChar(u'\0'), QChar(u' '));
    qsizetype first = 0;
    qsizetype last = result.size();
    while (first < last && result.at(first) == u' ')
        ++first;
    while (last > first && result.at(last - 1) == u' ')
        --last;
    return result.mid(first, last - first);
}

std::unique_ptr<QTemporaryFile> CreateTempFile(const QString& extension)
{
    QString suffix = extension.isEmpty() ? QStringLiteral(".tmp") : extension;
    if (!suffix.startsWith(u'.'))
        suffix.prepend(u'.');
    // The extension names a kind of file; it must not lead out of the folder.
    if (suffix.contains(u'/') || suffix.contains(QChar(u'\0'))) {
        qWarning().noquote() << "Temporary file not made, unusable extension:" << extension;
        return nullptr;
    }
    const QString folder = StripNulls(QDir::tempPath());
    // QTemporaryFile creates the file with O_EXCL under a random name, so no
    // other process can have made or foreseen it. The name carries the id
    // of this process, so that a later start can tell whether the file's
    // owner still runs.
    auto file = std::make_unique<QTemporaryFile>(QDir(folder).filePath(
        QStringLiteral("KLV%1_XXXXXX").arg(QCoreApplication::applicationPid()) + suffix));
    file->setAutoRemove(false);
    if (!file->open()) {
        qWarning().noquote() << "Temporary file not made in" << QDir::toNativeSeparators(folder) << "-"
                             << file->errorString();
        return nullptr;
    }
    return file;
}

QString MakeTempFileName(const QString& extension)
{
    const std::unique_ptr<QTemporaryFile> file = CreateTempFile(extension);
    if (!file)
        return {};
    const QString name = StripNulls(file->fileName());
    file->close();
    return name;
}
