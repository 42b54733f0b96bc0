#include "TandemSocket.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace tandem {
namespace {

// A folder of ours that nobody else can read or write, or empty.
QString privateFolder()
{
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QFileInfo(base).isDir())
        base = QDir::tempPath();
    const QString folder = QDir(base).filePath(QStringLiteral("kelvara-%1").arg(getuid()));
    const QByteArray native = QFile::encodeName(folder);
    ::mkdir(native.constData(), 0700);
    struct stat st
    {
    };
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return {};
    if ((st.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return {};
    return folder;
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
