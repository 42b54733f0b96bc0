#pragma once

#include "RegistryFileFormat.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>

// A key handle; 0 means that no key is open.
using RegistryHandle = uint32_t;

enum class RegistryRoot
{
    CurrentUser,
};
inline constexpr RegistryRoot HKEY_CURRENT_USER = RegistryRoot::CurrentUser;

// Result codes, with the meanings (and numbers) of the Windows codes.
namespace RegistryResult {
inline constexpr int32_t Success = 0;       // ERROR_SUCCESS
inline constexpr int32_t FileNotFound = 2;  // ERROR_FILE_NOT_FOUND: no such key or value
inline constexpr int32_t PathNotFound = 3;  // ERROR_PATH_NOT_FOUND: the store's folder is missing
inline constexpr int32_t AccessDenied = 5;  // ERROR_ACCESS_DENIED
inline constexpr int32_t InvalidHandle = 6; // ERROR_INVALID_HANDLE
inline constexpr int32_t WriteProtect = 19; // ERROR_WRITE_PROTECT: read-only file system
inline constexpr int32_t DiskFull = 112;    // ERROR_DISK_FULL
inline constexpr int32_t MoreData = 234;    // ERROR_MORE_DATA: the value does not fit the buffer
inline constexpr int32_t CantRead = 1012;   // ERROR_CANTREAD
inline constexpr int32_t CantWrite = 1013;  // ERROR_CANTWRITE
} // namespace RegistryResult

// The registry as kelvara keeps it: one registry export file (by default
// $XDG_CONFIG_HOME/Veltrix/Kelvara.reg). Opening a key reads the file;
// reads and writes through the handle work on that snapshot; closing a
// handle that changed something writes the file again. The write happens
// under an advisory lock, re-reads the file first and changes only the
// values this handle changed, so that two programs sharing the store never
// drop each other's values; the new file replaces the old one atomically.
//
// A line of the file that cannot be read is skipped (every other value is
// read), named once on stderr and written back unchanged by every save. A
// file that is no registry export at all, or is larger than kMaxStoreSize,
// is set aside under another name and the store starts empty. A link of
// another user, a FIFO or a device at the store's name is neither read nor
// written over. The file is taken apart once for as long as it does not
// change, in time linear in its size.
//
// No operation raises an error: reads give the caller's default, opens
// give 0, writes give a result code, and every operation leaves its result
// code in LastRegistryError(). Texts are read into a buffer of 256
// characters and byte blocks into one of 1024 bytes; a larger value reads
// as the default (MoreData), which is noted on stderr.
class RegistryStore
{
public:
    // kelvara's own store is a few KB; one beyond this was not made by it.
    static constexpr qint64 kMaxStoreSize = 4 * 1024 * 1024;

    explicit RegistryStore(QString storeFile);
    // Closes (and so saves) every handle still open.
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    const QString& storeFile() const { return m_storeFile; }
    int32_t LastRegistryError() const { return m_lastError; }

    // The key can be opened for querying values; nothing stays open. A
    // store file that exists but cannot be read gives false (AccessDenied).
    bool KeyExists(RegistryRoot root, const QString& subKey);
    // The key opened for reading and writing, or 0 when it does not exist
    // or the store cannot be read.
    RegistryHandle OpenKey(RegistryRoot root, const QString& subKey);
    // As OpenKey, creating the key (and its parents) when missing. Never
    // gives a handle over a store file that exists but cannot be read.
    RegistryHandle CreateKey(RegistryRoot root, const QString& subKey);
    // Releases the handle; writes the store when the handle changed
    // something. A failed write is reported on stderr and in the result.
    int32_t CloseKey(RegistryHandle handle);

    // A REG_SZ value trimmed of spaces; the default when missing, of
    // another type, empty or too long.
    QString ReadString(RegistryHandle handle, const QString& name, const QString& defaultText);
    // A REG_BINARY value unchanged; empty when missing, of another type,
    // of 0 or 1 byte, or too long.
    QByteArray ReadBinary(RegistryHandle handle, const QString& name);
    // A REG_DWORD value, or the default.
    int32_t ReadNumber(RegistryHandle handle, const QString& name, int32_t defaultNumber);
    // A REG_DWORD value as a flag (not 0 is true), or the default.
    bool ReadFlag(RegistryHandle handle, const QString& name, bool defaultFlag);

    int32_t WriteString(RegistryHandle handle, const QString& name, const QString& text);
    int32_t WriteBinary(RegistryHandle handle, const QString& name, const QByteArray& bytes);
    int32_t WriteNumber(RegistryHandle handle, const QString& name, int32_t number);
    int32_t WriteFlag(RegistryHandle handle, const QString& name, bool flag);

    // Called with the reason whenever values could not be saved, and once
    // when the file cannot be read (nothing will be saved then).
    void setSaveFailureListener(std::function<void(const QString& reason)> listener)
    {
        m_saveFailure = std::move(listener);
    }

    // For tests that interrupt a save: runs after the new contents are
    // written and flushed to the temporary file, before it replaces the
    // store file.
    void setBeforeReplaceHook(std::function<void()> hook) { m_beforeReplace = std::move(hook); }

private:
    struct OpenedKey
    {
        RegistryKeyData current; // the key's path and its values as this handle sees them
        RegistryKeyData atOpen;
        bool created = false;
    };
    struct Loaded
    {
        int32_t code = RegistryResult::Success;
        QString reason;      // why the file cannot be read, when it cannot
        bool broken = false; // the file exists but is no registry export
        RegistryTree tree;
    };

    Loaded load();
    Loaded readUnlocked(bool setAsideWhenBroken);
    bool setAside(const QString& why);
    void reportSkipped(const QList<RegistryParseError>& skipped);
    RegistryHandle openHandle(const RegistryTree& tree, const QString& path, bool created);
    OpenedKey* opened(RegistryHandle handle);
    const RegistryValue* query(RegistryHandle handle, const QString& name, qsizetype& size);
    int32_t write(RegistryHandle handle, const QString& name, uint32_t type, const QByteArray& data);
    int32_t save(const OpenedKey& key, const QList<RegistryValue>& changed);
    int32_t replaceStoreFile(const QByteArray& bytes);

    QString m_storeFile;
    int32_t m_lastError = RegistryResult::Success;
    std::map<RegistryHandle, OpenedKey> m_handles;
    RegistryHandle m_nextHandle = 1;
    bool m_reportedUnreadable = false;
    QSet<QString> m_reportedLines;
    std::function<void(const QString&)> m_saveFailure;
    // The file as last read and taken apart: opening a key again while it
    // is unchanged costs a read, not a parse.
    bool m_cached = false;
    QByteArray m_cachedBytes;
    RegistryTree m_cachedTree;
    std::function<void()> m_beforeReplace;
};

// Where the store lives unless told otherwise: Kelvara.reg in WindowsDirectory().
QString DefaultRegistryFile();
