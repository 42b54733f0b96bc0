#include "ReplacementFile.h"

#include "RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

ReplacementFile::ReplacementFile(QString path) : m_path(std::move(path)) {}

ReplacementFile::~ReplacementFile()
{
    cancel();
}

bool ReplacementFile::failWith(int error)
{
    m_error = QString::fromLocal8Bit(std::strerror(error));
    return false;
}

bool ReplacementFile::open(Writes writes)
{
    cancel();
    if (!MayReplace(m_path, &m_error))
        return false;
    const QFileInfo target(m_path);
    m_tempName = QFile::encodeName(
        QDir(target.absolutePath()).filePath(QStringLiteral("%1.XXXXXX").arg(target.fileName())));
    const int fd = ::mkostemp(m_tempName.data(), O_CLOEXEC);
    if (fd < 0) {
        m_tempName.clear();
        return failWith(errno);
    }
    // The permissions of the file replaced, or those a new file gets.
    struct stat old;
    const bool exists = ::lstat(QFile::encodeName(m_path).constData(), &old) == 0;
    const bool replacing = exists && S_ISREG(old.st_mode);
    ::fchmod(fd, replacing ? (old.st_mode & 07777) : (0666 & ~currentUmask()));
    m_device.fd = fd;
    m_device.written = m_device.handedToDisk = 0;
    m_device.writesBack = exists;
    // A file system without direct writes refuses the flag; the file is then
    // written through the cache.
    m_device.direct = writes == Writes::Direct && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_DIRECT) == 0;
    m_device.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return true;
}

void ReplacementFile::Device::stopDirect()
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_DIRECT);
    direct = false;
}

qint64 ReplacementFile::Device::writeData(const char* data, qint64 size)
{
    if (direct && (size % kDirectBlock != 0 || reinterpret_cast<quintptr>(data) % kDirectBlock != 0))
        stopDirect();
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, static_cast<size_t>(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        // Some file systems take the flag but refuse the write itself.
        if (n < 0 && errno == EINVAL && direct) {
            stopDirect();
            continue;
        }
        if (n <= 0) {
            setErrorString(QString::fromLocal8Bit(std::strerror(n < 0 ? errno : EIO)));
            return -1;
        }
        done += n;
    }
    // A large file that will be made durable is sent on to the disk while
    // it is written, so that putting it in place does not wait for all of
    // it at once.
    written += done;
    if (writesBack && written - handedToDisk >= kWritebackStep) {
        ::sync_file_range(fd, handedToDisk, written - handedToDisk, SYNC_FILE_RANGE_WRITE);
        handedToDisk = written;
    }
    return done;
}

void ReplacementFile::closeFile()
{
    m_device.close();
    if (m_device.fd >= 0) {
        ::close(m_device.fd);
        m_device.fd = -1;
    }
}

bool ReplacementFile::commit()
{
    if (m_tempName.isEmpty())
        return failWith(EBADF);
    // A file replaced must not be lost with its replacement in a crash, so
    // the new one reaches the disk before the name moves to it. A new name
    // is left to the system's writeback like any file written, which keeps
    // a large export from waiting on the disk.
    const QByteArray path = QFile::encodeName(m_path);
    struct stat existing;
    const bool durable = ::lstat(path.constData(), &existing) == 0;
    if (durable && ::fsync(m_device.fd) != 0) {
        const int error = errno;
        cancel();
        return failWith(error);
    }
    const int fd = std::exchange(m_device.fd, -1);
    m_device.close();
    if (::close(fd) != 0) {
        const int error = errno;
        cancel();
        return failWith(error);
    }
    // Whatever was put at the name meanwhile is checked again.
    if (!MayReplace(m_path, &m_error)) {
        const QString reason = m_error;
        cancel();
        m_error = reason;
        return false;
    }
    if (::rename(m_tempName.constData(), path.constData()) != 0) {
        const int error = errno;
        cancel();
        return failWith(error);
    }
    m_tempName.clear();
    if (!durable)
        return true;
    const int folder = ::open(QFile::encodeName(QFileInfo(m_path).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

void ReplacementFile::cancel()
{
    closeFile();
    if (!m_tempName.isEmpty()) {
        ::unlink(m_tempName.constData());
        m_tempName.clear();
    }
}
