#include "AppendStatRecord.h"

#include "RegularFile.h"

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
// writer's record arriving in between. The wait is bounded, since the lock
// of a shared file can be held by any program: without the lock the record
// is still appended (in one write), only nothing is repaired.
bool lockForAppending(int fd)
{
    constexpr int kTries = 100; // one second in all
    for (int tried = 0; tried < kTries; ++tried) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        ::usleep(10000);
    }
    return false;
}

// A part of a record at the end of the file, which only a write cut short
// (the writer killed, the disk full) leaves, would shift every record
// appended behind it. It is cut off, back to the last whole record: the
// record it began never reached the file whole, so it never counted.
void removeTornTail(int fd, const QString& path)
{
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return;
    const int rest = static_cast<int>(info.st_size % StatRecord::kSize);
    if (rest == 0)
        return;
    int result;
    do {
        result = ::ftruncate(fd, info.st_size - rest);
    } while (result != 0 && errno == EINTR);
    if (result == 0)
        std::fprintf(stderr, "kelvara: removed the %d bytes of an interrupted record at the end of %s\n",
                     rest, QFile::encodeName(path).constData());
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

    // Never through another user's link, never into a FIFO or device.
    const int fd = OpenRegularFile(path, O_WRONLY | O_APPEND | O_CREAT, errorText);
    if (fd < 0)
        return false;
    if (lockForAppending(fd))
        removeTornTail(fd, path);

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
