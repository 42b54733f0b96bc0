/*
 * Keeps settings keys and values in a registry export file and serves them through numeric
 * handles. Opening a key reads the file and copies the key's values into two snapshots, one kept
 * as read and one that writes change. Reads and writes through a handle touch memory alone;
 * closing it compares the snapshots and saves the differences. A save takes the lock beside the
 * store, reads the file again, merges the changed values and replaces the file by a rename.
 * Methods share the handle table, the cache of the last parsed file and the last result code,
 * which each open, read, write or close sets anew.
 */
#include "RegistryStore.h"

#include "Profile.h"
#include "RegularFile.h"
#include "TextValues.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype kTextBuffer = 256;    // characters, with the terminating null
constexpr qsizetype kBinaryBuffer = 1024; // bytes

// The same cause gets a different code by direction: a missing path means an absent file to a
// reader, but an absent folder to a writer.
int32_t resultOfErrno(int error, bool writing)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return writing ? RegistryResult::PathNotFound : RegistryResult::FileNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
        return RegistryResult::AccessDenied;
    case EROFS:
        return RegistryResult::WriteProtect;
    case ENOSPC:
    case EDQUOT:
        return RegistryResult::DiskFull;
    default:
        return writing ? RegistryResult::CantWrite : RegistryResult::CantRead;
    }
}

QString keyPath(RegistryRoot root, const QString& subKey)
{
    // The root makes no difference to the path, so each root shares one branch: the sub-key
    // "\Software\X" becomes "HKEY_CURRENT_USER\Software\X", and an empty sub-key names the branch
    // itself.
    Q_UNUSED(root);
    QString sub = subKey;
    while (sub.startsWith(QLatin1Char('\\')))
        sub.remove(0, 1);
    return sub.isEmpty() ? QStringLiteral("HKEY_CURRENT_USER") : QStringLiteral("HKEY_CURRENT_USER\\") + sub;
}

// Names are left out because the caller has already paired the two values by name.
bool sameValue(const RegistryValue& a, const RegistryValue& b)
{
    return a.type == b.type && a.data == b.data;
}

// Holds the advisory lock that serialises writers of one store (and the
// setting aside of a broken one). A lock file beside the store is locked,
// not the store itself, because the store is replaced by a rename.
class StoreLock
{
public:
    // Waits until another holder lets go. On failure the object still exists, so callers must
    // check held() and take the cause from error().
    explicit StoreLock(const QString& storeFile)
    {
        const QByteArray path = QFile::encodeName(storeFile + QStringLiteral(".lock"));
        // Close-on-exec matters here: a child process that inherited the descriptor would keep the
        // lock held after this object is gone.
        m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0) {
            m_error = errno;
            return;
        }
        while (::flock(m_fd, LOCK_EX) != 0) {
            // A signal may interrupt the wait, which is no failure, so the lock is asked for
            // again. For other errors the cause is kept before close can change errno.
            if (errno != EINTR) {
                m_error = errno;
                ::close(m_fd);
                m_fd = -1;
                return;
            }
        }
    }
    // The lock file stays on disk. Were it removed, a writer already waiting on the old file and
    // one creating a new file could both hold a lock at once.
    ~StoreLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // releases the lock
    }
    // A copy would close the same descriptor a second time and release the lock early.
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    bool held() const { return m_fd >= 0; }
    int error() const { return m_error; }

private:
    int m_fd = -1;
    int m_error = 0;
};

// Loops because write may take just part of the bytes. A return of 0 counts as failure, since
// repeating it could go on forever; errno tells the cause when write returned -1.
bool writeAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

void warn(const QString& text)
{
    std::fprintf(stderr, "kelvara: %s\n", qPrintable(text));
}

} // namespace

QString DefaultRegistryFile()
{
    // The file name is appended directly, so this relies on the folder ending with a separator.
    return WindowsDirectory() + QStringLiteral("Kelvara.reg");
}

RegistryStore::RegistryStore(QString storeFile) : m_storeFile(std::move(storeFile)) {}

// Closing saves what is still pending. The loop ends even when saves fail, because CloseKey erases
// the handle before it tries to save.
RegistryStore::~RegistryStore()
{
    while (!m_handles.empty())
        CloseKey(m_handles.begin()->first);
}

// Takes no lock itself. Pass true only while holding the StoreLock, since a broken file is then
// renamed. A missing file gives an empty tree and no error, an unreadable one gives an error code,
// and a file that is no store sets broken, with an error code added only if it could not be set
// aside.
RegistryStore::Loaded RegistryStore::readUnlocked(bool setAsideWhenBroken)
{
    Loaded loaded;
    QString reason;
    const std::optional<QByteArray> bytes = ReadRegularFile(m_storeFile, kMaxStoreSize, &reason);
    if (!bytes) {
        // errno must be read at once, before another call overwrites it; the choice between
        // missing, too large and unreadable hangs on it.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return loaded; // no store yet: no keys
        if (error != EFBIG) {
            loaded.code = resultOfErrno(error, false);
            loaded.reason = reason;
            return loaded;
        }
        // A store that large was never written by kelvara: it is set aside
        // like any other file that is no settings store.
        loaded.broken = true;
        if (setAsideWhenBroken && !setAside(reason))
            loaded.code = RegistryResult::CantWrite;
        return loaded;
    }
    // The file is taken apart only when it changed since it was last read.
    if (m_cached && *bytes == m_cachedBytes) {
        // The caller gets its own copy, so save can change the tree without altering the cache.
        loaded.tree = m_cachedTree;
        return loaded;
    }
    RegistryParseError parseError;
    QList<RegistryParseError> skipped;
    if (auto tree = ParseRegistryFile(*bytes, &parseError, &skipped)) {
        reportSkipped(skipped);
        // Bytes and tree are stored together, since the comparison above vouches for the tree by
        // the bytes. A save does not update them: the next read finds different bytes and parses
        // the file again.
        m_cachedBytes = *bytes;
        m_cachedTree = *tree;
        m_cached = true;
        loaded.tree = std::move(*tree);
        return loaded;
    }
    loaded.broken = true;
    // A broken store that cannot be kept aside is never written over.
    if (setAsideWhenBroken &&
        !setAside(QStringLiteral("line %1: %2").arg(parseError.line).arg(parseError.reason)))
        loaded.code = RegistryResult::CantWrite;
    return loaded;
}

RegistryStore::Loaded RegistryStore::load()
{
    // The first look needs no lock, because writers replace the store by a rename and a reader
    // therefore sees either the old file or the new one whole.
    Loaded loaded = readUnlocked(false);
    if (loaded.code != RegistryResult::Success && !m_reportedUnreadable) {
        // Said once: every later open fails the same way.
        m_reportedUnreadable = true;
        const QString why =
            loaded.reason.isEmpty() ? QStringLiteral("result %1").arg(loaded.code) : loaded.reason;
        warn(QStringLiteral("the settings file %1 cannot be read (%2); the settings start from their "
                            "defaults and are not saved")
                 .arg(m_storeFile, why));
        if (m_saveFailure)
            m_saveFailure(QStringLiteral("the file cannot be read (%1)").arg(why));
    }
    if (!loaded.broken)
        return loaded;
    // Look again under the lock, since a writer may have replaced the file
    // meanwhile, and keep it aside when it is still broken.
    StoreLock lock(m_storeFile);
    if (!lock.held()) {
        // With an error code set, callers refuse to open keys instead of treating the broken store
        // as an empty one.
        loaded.code = resultOfErrno(lock.error(), false);
        return loaded;
    }
    // Once the broken file is set aside, broken stays set but the code does not report an error,
    // so callers carry on with an empty tree.
    return readUnlocked(true);
}

void RegistryStore::reportSkipped(const QList<RegistryParseError>& skipped)
{
    for (const RegistryParseError& line : skipped) {
        // Each line is named once, however often the store is read again.
        if (m_reportedLines.contains(line.text))
            continue;
        // The text is remembered, not the line number, so a line that moves when the file is
        // rewritten is not reported again. Identical lines are reported once between them.
        m_reportedLines.insert(line.text);
        QString text = line.text.trimmed();
        // Keeps the message to 80 characters: 77 of the text and three dots.
        if (text.size() > 80)
            text = text.left(77) + QStringLiteral("...");
        const QString extent =
            line.lineCount > 1
                ? QStringLiteral("lines %1-%2").arg(line.line).arg(line.line + line.lineCount - 1)
                : QStringLiteral("line %1").arg(line.line);
        // All texts go into a single arg call, so a sequence such as "%1" inside the quoted line
        // is not taken for a place marker.
        warn(
            QStringLiteral("the settings file %1: %2 cannot be read (%3) and %4 skipped; %5 kept in the file "
                           "as it stands: %6")
                .arg(m_storeFile, extent,
                     line.reason.isEmpty() ? QStringLiteral("key that cannot be read") : line.reason,
                     line.lineCount > 1 ? QStringLiteral("are") : QStringLiteral("is"),
                     line.lineCount > 1 ? QStringLiteral("they are") : QStringLiteral("it is"), text));
    }
}

// Moves the store to a free name beside it, trying the time stamp alone first and then with "-1"
// to "-999" while names are taken. Any other link error ends the attempts. False means the broken
// file is still in place and must not be overwritten.
bool RegistryStore::setAside(const QString& why)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QByteArray store = QFile::encodeName(m_storeFile);
    for (int n = 0; n < 1000; ++n) {
        QString aside = m_storeFile + QStringLiteral(".unreadable-") + stamp;
        if (n > 0)
            aside += QStringLiteral("-%1").arg(n);
        // rename(2) would replace an existing file; a hard link never does.
        if (::link(store.constData(), QFile::encodeName(aside).constData()) == 0) {
            ::unlink(store.constData());
            warn(QStringLiteral("the settings file %1 is no settings store (%2); it is kept as %3 and the "
                                "settings start from their defaults")
                     .arg(m_storeFile, why, aside));
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    warn(QStringLiteral("the settings file %1 is no settings store (%2) and cannot be kept aside; the "
                        "settings start from their defaults and are not saved")
             .arg(m_storeFile, why));
    return false;
}

RegistryHandle RegistryStore::openHandle(const RegistryTree& tree, const QString& path, bool created)
{
    OpenedKey key;
    key.created = created;
    if (const RegistryKeyData* data = tree.findKey(path))
        key.atOpen = *data;
    // Set separately because the tree may not list the key itself, either when it is new or when
    // only a sub-key of it is listed.
    key.atOpen.path = path;
    // The snapshots serve to compare values. Unread lines are kept by the tree that save reads
    // afresh, so they are not needed here.
    key.atOpen.unreadLines.clear();
    key.current = key.atOpen;
    RegistryHandle handle = m_nextHandle++;
    // Zero is skipped when the counter wraps, because OpenKey and CreateKey return it for failure.
    if (m_nextHandle == 0)
        m_nextHandle = 1;
    m_handles[handle] = std::move(key);
    m_lastError = RegistryResult::Success;
    return handle;
}

bool RegistryStore::KeyExists(RegistryRoot root, const QString& subKey)
{
    const Loaded loaded = load();
    if (loaded.code != RegistryResult::Success) {
        m_lastError = loaded.code;
        return false;
    }
    const bool exists = loaded.tree.keyExists(keyPath(root, subKey));
    m_lastError = exists ? RegistryResult::Success : RegistryResult::FileNotFound;
    return exists;
}

RegistryHandle RegistryStore::OpenKey(RegistryRoot root, const QString& subKey)
{
    const Loaded loaded = load();
    if (loaded.code != RegistryResult::Success) {
        m_lastError = loaded.code;
        return 0;
    }
    const QString path = keyPath(root, subKey);
    // A key that is merely the parent of a listed key opens too, with no values.
    if (!loaded.tree.keyExists(path)) {
        m_lastError = RegistryResult::FileNotFound;
        return 0;
    }
    return openHandle(loaded.tree, path, false);
}

// Makes sure the store's folder exists but does not write the key yet. The created mark passed to
// openHandle makes CloseKey save it, even if no value was written.
RegistryHandle RegistryStore::CreateKey(RegistryRoot root, const QString& subKey)
{
    const Loaded loaded = load();
    if (loaded.code != RegistryResult::Success) {
        m_lastError = loaded.code;
        return 0;
    }
    const QString path = keyPath(root, subKey);
    const bool exists = loaded.tree.keyExists(path);
    if (!exists && !QDir().mkpath(QFileInfo(m_storeFile).absolutePath())) {
        m_lastError = RegistryResult::AccessDenied;
        return 0;
    }
    return openHandle(loaded.tree, path, !exists);
}

// The pointer leads into the handle table and must not be used after the handle is closed.
RegistryStore::OpenedKey* RegistryStore::opened(RegistryHandle handle)
{
    const auto it = m_handles.find(handle);
    return it == m_handles.end() ? nullptr : &it->second;
}

int32_t RegistryStore::CloseKey(RegistryHandle handle)
{
    const auto it = m_handles.find(handle);
    if (it == m_handles.end())
        return m_lastError = RegistryResult::InvalidHandle;
    // Taken out of the table before saving, so the handle is invalid afterwards whatever the save
    // gives; a failed save cannot be repeated through it.
    const OpenedKey key = std::move(it->second);
    m_handles.erase(it);

    QList<RegistryValue> changed;
    for (const RegistryValue& value : key.current.values()) {
        // Compared with the value at opening, not with each write: a number changed from 1 to 2
        // and back to 1 counts as unchanged and causes no save.
        const RegistryValue* before = key.atOpen.find(value.name);
        if (!before || !sameValue(*before, value))
            changed.append(value);
    }
    if (changed.isEmpty() && !key.created)
        return m_lastError = RegistryResult::Success;
    return m_lastError = save(key, changed);
}

int32_t RegistryStore::save(const OpenedKey& key, const QList<RegistryValue>& changed)
{
    // Each failed save passes through here, so the loss is logged and handed to the failure
    // callback, if one is set, before the code is returned.
    const auto failed = [&](int32_t code, const QString& why) {
        warn(QStringLiteral("the settings could not be saved in %1 (%2); %3 changed value(s) of %4 are lost")
                 .arg(m_storeFile, why)
                 .arg(changed.size())
                 .arg(key.current.path));
        if (m_saveFailure)
            m_saveFailure(why);
        return code;
    };
    if (!QDir().mkpath(QFileInfo(m_storeFile).absolutePath()))
        return failed(RegistryResult::PathNotFound, QStringLiteral("its folder cannot be created"));
    // Held until the function returns, so no other writer can slip in between reading the store
    // and replacing it.
    StoreLock lock(m_storeFile);
    if (!lock.held())
        return failed(resultOfErrno(lock.error(), true), QString::fromLocal8Bit(std::strerror(lock.error())));

    // Start from what is on disk now, so values another program wrote since
    // this key was opened stay.
    Loaded fresh = readUnlocked(true);
    if (fresh.code != RegistryResult::Success)
        return failed(fresh.code, QStringLiteral("the file cannot be read back"));
    // Lists the key even when no value changed, which is how an empty created key reaches the
    // file. On a conflict over one value, the value from this handle wins.
    RegistryKeyData& target = fresh.tree.ensureKey(key.current.path);
    for (const RegistryValue& value : changed)
        target.set(value);
    const int32_t code = replaceStoreFile(FormatRegistryFile(fresh.tree));
    // Relies on replaceStoreFile leaving the errno of the failed step in place.
    if (code != RegistryResult::Success)
        return failed(code, QString::fromLocal8Bit(std::strerror(errno)));
    return RegistryResult::Success;
}

// Must be called with the StoreLock held. The new content goes to a temporary file that takes the
// store's place in one step, so a failure before the rename leaves the old store as it was.
int32_t RegistryStore::replaceStoreFile(const QByteArray& bytes)
{
    const QFileInfo info(m_storeFile);
    const QDir folder = info.absoluteDir();
    // Only a writer holding the lock makes temporary files, so any left now
    // belong to a writer that was stopped before it finished.
    const QString prefix = info.fileName() + QStringLiteral(".tmp-");
    for (const QString& stale : folder.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden))
        QFile::remove(folder.filePath(stale));

    // The temporary file lies in the store's own folder because rename cannot cross file systems.
    QByteArray tempName = QFile::encodeName(folder.filePath(prefix + QStringLiteral("XXXXXX")));
    const int fd = ::mkstemp(tempName.data());
    if (fd < 0)
        return resultOfErrno(errno, true);
    struct stat old
    {
    };
    // mkstemp creates the file for the owner alone. An existing store passes on its permission
    // bits, with the file type masked out; a first store keeps the narrow ones.
    if (::stat(QFile::encodeName(m_storeFile).constData(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    // The content must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        // close and unlink may change errno, which save still needs for its message, so it is kept
        // and put back.
        const int error = errno;
        ::close(fd);
        ::unlink(tempName.constData());
        errno = error;
        return resultOfErrno(error, true);
    }
    ::close(fd);
    // At this point the new content is complete under its temporary name while the store still
    // holds the old.
    if (m_beforeReplace)
        m_beforeReplace();
    if (::rename(tempName.constData(), QFile::encodeName(m_storeFile).constData()) != 0) {
        const int error = errno;
        ::unlink(tempName.constData());
        errno = error;
        return resultOfErrno(error, true);
    }
    // Make the rename itself durable.
    const int dirFd =
        ::open(QFile::encodeName(folder.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The store is already replaced, so a folder that cannot be opened does not turn the save into
    // a failure.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return RegistryResult::Success;
}

// Looks in the handle's current snapshot, so values written but not yet saved are found. The
// pointer leads into that snapshot: use it before the next write to the key or its closing.
const RegistryValue* RegistryStore::query(RegistryHandle handle, const QString& name, qsizetype& size)
{
    OpenedKey* key = opened(handle);
    if (!key) {
        m_lastError = RegistryResult::InvalidHandle;
        return nullptr;
    }
    const RegistryValue* value = key->current.find(name);
    if (!value) {
        m_lastError = RegistryResult::FileNotFound;
        return nullptr;
    }
    m_lastError = RegistryResult::Success;
    // Texts are measured in characters, as the single-byte calls do.
    const bool text = value->type == REG_SZ || value->type == REG_EXPAND_SZ || value->type == REG_MULTI_SZ;
    // Two bytes make one character and the terminating null counts: "ab" is stored in 6 bytes and
    // has size 3.
    size = text ? value->data.size() / 2 : value->data.size();
    return value;
}

QString RegistryStore::ReadString(RegistryHandle handle, const QString& name, const QString& defaultText)
{
    qsizetype size = 0;
    const RegistryValue* value = query(handle, name, size);
    if (!value || value->type != REG_SZ || size <= 0)
        return defaultText;
    // The null is part of the size, so a text of 255 characters (size 256) is still read, while
    // one of 256 (size 257) gives the default.
    if (size > kTextBuffer) {
        m_lastError = RegistryResult::MoreData;
        warn(QStringLiteral("the setting \"%1\" is longer than %2 characters; its default is used")
                 .arg(name)
                 .arg(kTextBuffer - 1));
        return defaultText;
    }
    if (size <= 1)
        return defaultText;
    QString text = TextOfRegistryData(value->data);
    if (text.isEmpty())
        return defaultText;
    // Only stored text is trimmed; a default is returned as given.
    return TrimSpaces(text);
}

QByteArray RegistryStore::ReadBinary(RegistryHandle handle, const QString& name)
{
    qsizetype size = 0;
    const RegistryValue* value = query(handle, name, size);
    if (!value || value->type != REG_BINARY || size <= 0)
        return {};
    if (size > kBinaryBuffer) {
        m_lastError = RegistryResult::MoreData;
        warn(QStringLiteral("the setting \"%1\" is longer than %2 bytes; it is read as empty")
                 .arg(name)
                 .arg(kBinaryBuffer));
        return {};
    }
    if (size <= 1)
        return {};
    return value->data;
}

int32_t RegistryStore::ReadNumber(RegistryHandle handle, const QString& name, int32_t defaultNumber)
{
    qsizetype size = 0;
    const RegistryValue* value = query(handle, name, size);
    if (!value)
        return defaultNumber;
    // Checked before the type, so a text of more than four characters also reports MoreData, while
    // a shorter one gives the default with the result left at Success.
    if (size > 4) {
        m_lastError = RegistryResult::MoreData;
        return defaultNumber;
    }
    if (value->type != REG_DWORD)
        return defaultNumber;
    // The lowest byte comes first: 2C 01 00 00 gives 0x2C + (0x01 << 8) = 300. Bytes missing from
    // shorter data count as zero, and the size check above keeps the shift at 24 or less.
    uint32_t number = 0;
    for (qsizetype i = 0; i < value->data.size(); ++i)
        number |= static_cast<uint32_t>(static_cast<unsigned char>(value->data[i])) << (8 * i);
    return static_cast<int32_t>(number);
}

bool RegistryStore::ReadFlag(RegistryHandle handle, const QString& name, bool defaultFlag)
{
    qsizetype size = 0;
    const RegistryValue* value = query(handle, name, size);
    if (!value)
        return defaultFlag;
    if (size > 4) {
        m_lastError = RegistryResult::MoreData;
        return defaultFlag;
    }
    if (value->type != REG_DWORD)
        return defaultFlag;
    // True as soon as one byte is not zero: 00 01 00 00 has three zeros among four bytes. Empty
    // data gives false, as 0 equals 0.
    return value->data.count('\0') != value->data.size();
}

int32_t RegistryStore::write(RegistryHandle handle, const QString& name, uint32_t type,
                             const QByteArray& data)
{
    OpenedKey* key = opened(handle);
    if (!key)
        return m_lastError = RegistryResult::InvalidHandle;
    // Changes the current snapshot alone; the one from opening must stay untouched, since CloseKey
    // finds the changes by comparing with it.
    key->current.set({name, type, data});
    return m_lastError = RegistryResult::Success;
}

int32_t RegistryStore::WriteString(RegistryHandle handle, const QString& name, const QString& text)
{
    // The stored text ends at its first null, as a single-byte string does.
    const qsizetype end = text.indexOf(QChar(0));
    return write(handle, name, REG_SZ, RegistryTextData(end < 0 ? text : text.left(end)));
}

int32_t RegistryStore::WriteBinary(RegistryHandle handle, const QString& name, const QByteArray& bytes)
{
    return write(handle, name, REG_BINARY, bytes);
}

int32_t RegistryStore::WriteNumber(RegistryHandle handle, const QString& name, int32_t number)
{
    // Unsigned, so that the shifts work on the plain bit pattern: -2 is stored as FE FF FF FF and
    // ReadNumber turns it back into -2.
    const auto u = static_cast<uint32_t>(number);
    QByteArray data(4, '\0');
    for (int i = 0; i < 4; ++i)
        data[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
    return write(handle, name, REG_DWORD, data);
}

int32_t RegistryStore::WriteFlag(RegistryHandle handle, const QString& name, bool flag)
{
    // Stored as an ordinary number, so ReadNumber can read a flag as 1 or 0.
    return WriteNumber(handle, name, flag ? 1 : 0);
}
