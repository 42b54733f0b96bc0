/*
 * Finds the build and source folders and does the file work for tests that need a program folder
 * of their own. The folder lookups take an environment variable first and a path fixed at compile
 * time otherwise; the file helpers report failure by their return value.
 */
#include "TestFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

QString BuiltProgramFolder()
{
    return qEnvironmentVariable("KELVARA_BIN_DIR", QStringLiteral(KELVARA_DEFAULT_BIN_DIR));
}

QString SourceFolder()
{
    return qEnvironmentVariable("KELVARA_SOURCE_DIR", QStringLiteral(KELVARA_DEFAULT_SOURCE_DIR));
}

bool WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as failure, as does the -1 of an error.
    return f.write(bytes) == bytes.size();
}

QByteArray ReadFileBytes(const QString& path)
{
    QFile f(path);
    // An unreadable file and an empty one give the same result.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool CopyProgramFolder(const QString& from, const QString& to, bool recursive)
{
    QDir().mkpath(to);
    const QDir source(from);
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        const QString path = it.next();
        // The path below the source is kept: from/help/a.html becomes to/help/a.html.
        const QString target = QDir(to).filePath(source.relativeFilePath(path));
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QFile::copy refuses to overwrite, so an earlier copy has to go first.
        QFile::remove(target);
        if (!QFile::copy(path, target))
            return false;
        QFile::setPermissions(target, QFileInfo(path).permissions());
    }
    return true;
}
