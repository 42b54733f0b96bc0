#pragma once

#include <QIODevice>
#include <QString>

// A file that replaces the one at a path only when it is complete: it is
// written under a temporary name in the same folder and renamed over the
// path at commit. The rename never goes through a link: whatever lies at
// the path is replaced, never written into. A link of another user, a FIFO,
// a device or a folder at the path is refused (see MayReplace). Every
// failure comes back with the system's own reason.
class ReplacementFile
{
public:
    explicit ReplacementFile(QString path);
    // Removes the temporary file unless it was committed.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    enum class Writes
    {
        Cached,
        // Past the page cache where the file system allows it: a large file
        // is not copied into memory on its way to the disk. Writes of whole
        // multiples of kDirectBlock from addresses aligned to it go straight
        // to the disk; the first other write (the end of the file) and all
        // after it go through the cache as usual.
        Direct,
    };
    static constexpr qint64 kDirectBlock = 4096;

    // Makes the temporary file (with the permissions of the file it will
    // replace, or the usual ones for a new file); false with the reason.
    bool open(Writes writes = Writes::Cached);
    // Where to write. Unbuffered: a write the system refuses fails at once
    // and errorString() gives the system's reason (also when part of it
    // was written, as on a disk that fills up).
    QIODevice& device() { return m_device; }
    // Puts the written file in place; false with the reason, the old file
    // then left as it was. A file replaced is replaced durably: after a
    // crash the name holds the old or the new file. A new name is written
    // back by the system in its own time, as any new file is.
    bool commit();
    // Drops what was written.
    void cancel();

    QString errorString() const { return m_error; }

private:
    // Writes straight to the descriptor of the temporary file.
    class Device final : public QIODevice
    {
    public:
        int fd = -1;
        qint64 written = 0;
        qint64 handedToDisk = 0; // bytes whose writing to disk has been started
        bool writesBack = false; // start the disk writes early (a file is replaced)
        bool direct = false;     // the descriptor bypasses the page cache

    protected:
        qint64 readData(char*, qint64) override { return -1; }
        qint64 writeData(const char* data, qint64 size) override;

    private:
        static constexpr qint64 kWritebackStep = 8 << 20;

        void stopDirect();
    };

    bool failWith(int error);
    void closeFile();

    QString m_path;
    QByteArray m_tempName;
    Device m_device;
    QString m_error;
};
