#include "AppendStatRecord.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Removes the bytes of a write that was cut short, as long as nothing was
// appended behind them since.
void takeBackTornWrite(int fd, ssize_t written)
{
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    struct stat info;
    if (end < 0 || ::fstat(fd, &info) != 0 || info.st_size != end)
        return;
    while (::ftruncate(fd, end - written) != 0 && errno == EINTR) {
    }
}

} // namespace

bool AppendStatRecord(const QString& path, const StatRecord& record, QString* errorText)
{
    const QByteArray bytes = EncodeStatRecord(record);
    const QByteArray name = QFile::encodeName(path);

    int fd;
    do {
        fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errorText)
            *errorText = qt_error_string(errno);
        return false;
    }

    ssize_t written;
    do {
        written = ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size()));
    } while (written < 0 && errno == EINTR);
    const int writeError = written < 0 ? errno : ENOSPC;
    const bool whole = written == bytes.size();
    if (!whole && written > 0)
        takeBackTornWrite(fd, written);

    const bool closed = ::close(fd) == 0 || errno == EINTR;
    if (!whole) {
        if (errorText)
            *errorText = qt_error_string(writeError);
        return false;
    }
    if (!closed && errorText)
        *errorText = qt_error_string(errno);
    return closed;
}
