/*
 * Finds the running program's folder and joins names to folders without doubling a slash already
 * there.
 */
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

QString ProgramFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString InFolder(const QString& folder, const QString& name)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}
