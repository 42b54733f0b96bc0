#include "FolderAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>

FolderProblem CheckFolder(const QString& path)
{
    if (path.isEmpty())
        return FolderProblem::Missing;
    const QFileInfo info(path);
    if (!info.exists())
        return FolderProblem::Missing;
    if (!info.isDir())
        return FolderProblem::NotAFolder;
    // Opening it tells what the permission bits do not: a medium that
    // fails to read, a network folder that went away.
    DIR* dir = ::opendir(QFile::encodeName(path).constData());
    if (!dir || !info.isExecutable()) {
        if (dir)
            ::closedir(dir);
        return FolderProblem::Unreadable;
    }
    ::closedir(dir);
    return FolderProblem::None;
}

QString NearestExistingFolder(const QString& path)
{
    QString folder =
        QDir::cleanPath(QFileInfo(path.isEmpty() ? QDir::currentPath() : path).absoluteFilePath());
    while (folder != QLatin1String("/")) {
        const QFileInfo info(folder);
        if (info.isDir())
            return folder;
        folder = info.absolutePath();
    }
    return folder;
}
