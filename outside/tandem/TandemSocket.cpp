#include "TandemSocket.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace tandem {
namespace {

// The folder at path when it is ours and nobody else can enter it (its
// mode is set so when it is ours but open); empty otherwise. A link, a
// file or another user's folder at path never passes.
QString ownPrivateFolder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st
    {
    };
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return {};
    if ((st.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return {};
    return path;
}

// A folder of ours that nobody else can read or write, or empty. It lies
// in XDG_RUNTIME_DIR, which only the user can write. Without one it lies in
// the shared temporary folder, where another user can take a name first:
// such a name is passed over for the next of a fixed few. Every program of
// the user walks the same names the same way (first one that is already
// ours, else the first that can be made), so they all meet in one folder.
// When others hold every one of those names, the folder lies in the home
// folder, where nobody else can make it.
QString privateFolder()
{
    const QString folderName = QStringLiteral("kelvara-%1").arg(getuid());
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
        const QString inRuntime = QDir(runtime).filePath(folderName);
        ::mkdir(QFile::encodeName(inRuntime).constData(), 0700);
        if (!ownPrivateFolder(inRuntime).isEmpty())
            return inRuntime;
    }
    constexpr int kNames = 16;
    QStringList names;
    for (int n = 0; n < kNames; ++n)
        names << QDir(QDir::tempPath())
                     .filePath(n == 0 ? folderName : folderName + QStringLiteral("-%1").arg(n));
    for (const QString& name : names) {
        if (!ownPrivateFolder(name).isEmpty())
            return name;
    }
    for (const QString& name : names) {
        if (::mkdir(QFile::encodeName(name).constData(), 0700) != 0 && errno != EEXIST)
            continue;
        // Made now, or by another program of ours a moment ago.
        if (!ownPrivateFolder(name).isEmpty())
            return name;
    }
    const QString home = QDir::homePath();
    if (home.isEmpty() || home == QDir::rootPath())
        return {};
    const QString inHome = QDir(home).filePath(QStringLiteral(".") + folderName);
    ::mkdir(QFile::encodeName(inHome).constData(), 0700);
    return ownPrivateFolder(inHome);
}

bool peerCredentials(const QLocalSocket& socket, ucred& cred)
{
    const qintptr fd = socket.socketDescriptor();
    if (fd < 0)
        return false;
    socklen_t len = sizeof(cred);
    return ::getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0;
}

} // namespace

QString socketPathFor(const QByteArray& folder)
{
    const QString folderText = QFile::decodeName(folder);
    QString canonical = QFileInfo(folderText).canonicalFilePath();
    if (canonical.isEmpty())
        canonical = folderText;
    const QString dir = privateFolder();
    if (dir.isEmpty())
        return {};
    const QByteArray hash =
        QCryptographicHash::hash(QFile::encodeName(canonical), QCryptographicHash::Sha256).toHex().left(24);
    return QDir(dir).filePath(QStringLiteral("kv-%1.sock").arg(QString::fromLatin1(hash)));
}

bool peerIsSameUser(const QLocalSocket& socket)
{
    ucred cred{};
    return peerCredentials(socket, cred) && cred.uid == getuid();
}

long peerProcessId(const QLocalSocket& socket)
{
    ucred cred{};
    return peerCredentials(socket, cred) ? cred.pid : 0;
}

} // namespace tandem
