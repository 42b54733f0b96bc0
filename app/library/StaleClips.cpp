#include "StaleClips.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray procFile(pid_t pid, const char* name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The owner's id from a clip's name, 0 when the name is of another form.
pid_t ownerOf(const QString& name)
{
    static const QRegularExpression clip(QStringLiteral("^KLV([1-9][0-9]{0,9})_[A-Za-z0-9]{6}\\.Avi$"));
    const QRegularExpressionMatch match = clip.match(name);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const qlonglong pid = match.captured(1).toLongLong(&ok);
    return ok && pid <= std::numeric_limits<pid_t>::max() ? static_cast<pid_t>(pid) : 0;
}

} // namespace

bool IsRunningKelvaraOfThisUser(pid_t pid)
{
    if (pid <= 0)
        return false;
    struct stat st
    {
    };
    if (::stat(QStringLiteral("/proc/%1").arg(pid).toLocal8Bit().constData(), &st) != 0 ||
        st.st_uid != ::getuid())
        return false;
    // A process that has ended but was not yet collected runs no more.
    const QByteArray status = procFile(pid, "stat");
    const qsizetype close = status.lastIndexOf(')');
    if (close < 0 || close + 2 >= status.size() || status.at(close + 2) == 'Z' || status.at(close + 2) == 'X')
        return false;
    return procFile(pid, "comm").trimmed() == "kelvara";
}

namespace {

// Removes the clips of this user in the folder whose owner the predicate
// names; regular files only, no link followed.
template <typename Predicate> int removeClips(const QString& folder, Predicate removable)
{
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return 0;
    DIR* dir = ::fdopendir(::dup(dirFd));
    if (!dir) {
        ::close(dirFd);
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        const pid_t owner = ownerOf(QFile::decodeName(name));
        if (owner == 0 || !removable(owner))
            continue;
        struct stat st
        {
        };
        if (::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::getuid())
            continue;
        if (::unlinkat(dirFd, name.constData(), 0) == 0)
            ++removed;
        else
            qWarning().noquote() << "Stale clip not removed:"
                                 << QDir(folder).filePath(QFile::decodeName(name));
    }
    ::closedir(dir);
    ::close(dirFd);
    return removed;
}

} // namespace

int RemoveStaleClips(const QString& folder)
{
    // Without a process table nothing can be told about the owners.
    if (!QFileInfo(QStringLiteral("/proc/self")).exists())
        return 0;
    return removeClips(folder,
                       [](pid_t owner) { return owner != ::getpid() && !IsRunningKelvaraOfThisUser(owner); });
}

int RemoveOwnClips(const QString& folder)
{
    return removeClips(folder, [](pid_t owner) { return owner == ::getpid(); });
}
