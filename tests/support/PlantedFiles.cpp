/*
 * Creates FIFOs and symbolic links through POSIX calls, turning any failure into false.
 */
#include "PlantedFiles.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

bool MakeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

bool MakeOwnLink(const QString& target, const QString& link)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

bool MakeForeignLink(const QString& target, const QString& link)
{
    if (::geteuid() != 0 || !MakeOwnLink(target, link))
        return false;
    // lchown changes the owner of the link itself, where chown would follow it to the target.
    return ::lchown(QFile::encodeName(link).constData(), 65534, 65534) == 0;
}
