/*
 * Opens files in three steps: checkName judges the name, open takes a descriptor, and fstat judges
 * what was really opened, since the name can come to mean something else in between. Both reading
 * functions go through OpenRegularFile, while MayReplace only looks at a name and opens nothing.
 * Failures pass through fail(), which leaves the reason in error, if one was given, and the code
 * in errno.
 */
#include "RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool fail(QString* error, int code, const QString& reason)
{
    if (error)
        *error = reason;
    // errno is set last, because storing the text could change it.
    errno = code;
    return false;
}

// What lies at the name: fine to open (or to make, with create), or a
// reason to refuse. follow tells whether the name is a link of one's own.
bool checkName(const QByteArray& name, bool create, bool& follow, QString* error)
{
    // follow stays false for a plain file or a free name, and the open then refuses to go through
    // a link.
    follow = false;
    struct stat st;
    if (::lstat(name.constData(), &st) != 0) {
        // The code is kept before the reason text is built, since the calls for that could change
        // errno.
        const int code = errno;
        if (code == ENOENT && create)
            return true;
        return fail(error, code, systemReason(code));
    }
    if (S_ISLNK(st.st_mode)) {
        if (st.st_uid != ::geteuid())
            return fail(error, ELOOP, QStringLiteral("it is a link that belongs to another user"));
        follow = true;
        // Where the link leads must be a regular file too, checked before
        // opening: opening a device can have effects of its own.
        if (::stat(name.constData(), &st) != 0) {
            const int code = errno;
            // With create, a link of one's own that leads nowhere is accepted: follow is already
            // set, so the open can make the file the link points to.
            return code == ENOENT && create ? true : fail(error, code, systemReason(code));
        }
    }
    if (!S_ISREG(st.st_mode))
        return fail(error, S_ISDIR(st.st_mode) ? EISDIR : EINVAL, QStringLiteral("it is not a regular file"));
    return true;
}

} // namespace

int OpenRegularFile(const QString& path, int flags, QString* error, int mode)
{
    const QByteArray name = QFile::encodeName(path);
    bool follow = false;
    if (name.isEmpty()) {
        fail(error, ENOENT, systemReason(ENOENT));
        return -1;
    }
    if (!checkName(name, (flags & O_CREAT) != 0, follow, error))
        return -1;
    // Non-blocking, so that a FIFO put there meanwhile cannot hold the
    // open; not through a link unless it was one's own.
    const int openFlags = flags | O_CLOEXEC | O_NONBLOCK | (follow ? 0 : O_NOFOLLOW);
    int fd;
    do {
        fd = ::open(name.constData(), openFlags, static_cast<mode_t>(mode));
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int code = errno;
        // O_NOFOLLOW makes open fail with ELOOP when a link took the name after checkName had
        // looked.
        fail(error, code,
             code == ELOOP ? QStringLiteral("it is a link that belongs to another user")
                           : systemReason(code));
        return -1;
    }
    struct stat st;
    // fstat asks about the descriptor and not the name, so a swap of the name can no longer change
    // the answer.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        fail(error, EINVAL, QStringLiteral("it is not a regular file"));
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool OpenRegularFileForReading(QFile& file, const QString& path, QString* error, bool unbuffered)
{
    const int fd = OpenRegularFile(path, O_RDONLY, error);
    if (fd < 0)
        return false;
    QIODevice::OpenMode openMode = QIODevice::ReadOnly;
    if (unbuffered)
        openMode |= QIODevice::Unbuffered;
    file.setFileName(path);
    // On success the QFile owns the descriptor and closes it; on failure it must still be closed
    // here.
    if (!file.open(fd, openMode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(error, EIO, file.errorString());
    }
    return true;
}

std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes, QString* error)
{
    const int fd = OpenRegularFile(path, O_RDONLY, error);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    // A file of exactly maxBytes passes. One already known to be larger is refused before any of
    // it is read.
    if (::fstat(fd, &st) == 0 && st.st_size > maxBytes) {
        ::close(fd);
        fail(error, EFBIG,
             QStringLiteral("it is %1, more than the %2 such a file can be")
                 .arg(ByteCountText(st.st_size), ByteCountText(maxBytes)));
        return std::nullopt;
    }
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(st.st_size));
    char buffer[65536];
    // read may return fewer bytes than asked for, so the loop goes on until 0 marks the end of the
    // file.
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int code = errno;
            ::close(fd);
            fail(error, code, systemReason(code));
            return std::nullopt;
        }
        if (n == 0)
            break;
        // A file that grows while it is read is held to the same limit.
        if (bytes.size() + n > maxBytes) {
            ::close(fd);
            fail(error, EFBIG,
                 QStringLiteral("it is more than the %1 such a file can be").arg(ByteCountText(maxBytes)));
            return std::nullopt;
        }
        bytes.append(buffer, n);
    }
    ::close(fd);
    return bytes;
}

bool MayReplace(const QString& path, QString* error)
{
    struct stat st;
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &st) != 0)
        return errno == ENOENT ? true : fail(error, errno, systemReason(errno));
    if (S_ISLNK(st.st_mode)) {
        if (st.st_uid != ::geteuid())
            return fail(error, ELOOP, QStringLiteral("it is a link that belongs to another user"));
        // A rename replaces the link itself, so where it leads is not looked at, unlike in
        // checkName.
        return true;
    }
    if (!S_ISREG(st.st_mode))
        return fail(error, S_ISDIR(st.st_mode) ? EISDIR : EINVAL, QStringLiteral("it is not a regular file"));
    return true;
}

QString ByteCountText(qint64 bytes)
{
    // Whole multiples of the unit show no fraction, others one decimal: 2048 gives "2 KB" and 1536
    // gives "1.5 KB".
    const auto amount = [bytes](qint64 unit, const char* name) {
        const QString number = bytes % unit == 0 ? QString::number(bytes / unit)
                                                 : QString::number(static_cast<double>(bytes) / unit, 'f', 1);
        return number + QLatin1Char(' ') + QLatin1String(name);
    };
    if (bytes >= 1024 * 1024)
        return amount(1024 * 1024, "MB");
    if (bytes >= 1024)
        return amount(1024, "KB");
    return QStringLiteral("%1 bytes").arg(bytes);
}
