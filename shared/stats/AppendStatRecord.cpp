#include "AppendStatRecord.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writers of the file take turns (an advisory lock, held until the file is
// closed), so that its end can be checked and repaired without another
// writer's record arriving in between. Without the lock the record is still
// appended, only nothing is repaired.
bool lockForAppending(int fd)
{
    int result;
    do {
        result = ::flock(fd, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

// A part of a record at the end of the file, which only an interrupted
// write leaves, would shift every record appended behind it. It is completed
// first, as far as it can be: missing numbers become 0, missing name bytes
// blanks. Nothing already in the file is removed, whatever file it is.
void completeIncompleteTail(int fd, const QString& path)
{
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return;
    const int rest = static_cast<int>(info.st_size % StatRecord::kSize);
    if (rest == 0)
        return;
    QByteArray filler;
    for (int offset = rest; offset < StatRecord::kSize; ++offset)
        filler += offset < StatRecord::kNameOffset ? '\0' : ' ';
    ssize_t written;
    do {
        written = ::write(fd, filler.constData(), static_cast<size_t>(filler.size()));
    } while (written < 0 && errno == EINTR);
    std::fprintf(stderr,
                 "kelvara: completed an interrupted record at the end of %s (%d of 264 bytes were there)\n",
                 QFile::encodeName(path).constData(), rest);
}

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
    if (lockForAppending(fd))
        completeIncompleteTail(fd, path);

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
