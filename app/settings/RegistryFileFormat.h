#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// Value types of the registry, with the numbers Windows gives them.
inline constexpr uint32_t REG_NONE = 0;
inline constexpr uint32_t REG_SZ = 1;
inline constexpr uint32_t REG_EXPAND_SZ = 2;
inline constexpr uint32_t REG_BINARY = 3;
inline constexpr uint32_t REG_DWORD = 4;
inline constexpr uint32_t REG_MULTI_SZ = 7;

// One value as the registry holds it: texts in UTF-16LE with their
// terminating null, numbers as 4 little-endian bytes.
struct RegistryValue
{
    QString name; // empty for the key's default value ("@")
    uint32_t type = REG_NONE;
    QByteArray data;
};

struct RegistryKeyData
{
    QString path; // full path beginning with the root, e.g. "HKEY_CURRENT_USER\Software"
    QList<RegistryValue> values;
    // Lines of this key's part of the file that could not be read, as they
    // stand, so that writing the file again keeps them unchanged.
    QStringList unreadLines;
};

// Keys and their values as one registry export file lists them. Key paths
// and value names are found regardless of case; the order of the file is
// kept, new keys and values come last.
struct RegistryTree
{
    QList<RegistryKeyData> keys;
    // Lines that could not be read and belong to no key (before the first
    // key, or after a removed one); written back after the header.
    QStringList unreadLines;

    RegistryKeyData* findKey(const QString& path);
    const RegistryKeyData* findKey(const QString& path) const;
    // The key is listed itself or has a listed sub-key.
    bool keyExists(const QString& path) const;
    RegistryKeyData& ensureKey(const QString& path);
    // Removes the key with all its sub-keys.
    void removeKey(const QString& path);
};

const RegistryValue* FindRegistryValue(const RegistryKeyData& key, const QString& name);
// Replaces the value of that name (keeping the stored spelling of the name
// and its place) or appends it.
void SetRegistryValue(RegistryKeyData& key, const RegistryValue& value);
void RemoveRegistryValue(RegistryKeyData& key, const QString& name);

// The stored form of a text (UTF-16LE and a terminating null) and back (up
// to the first null).
QByteArray RegistryTextData(const QString& text);
QString TextOfRegistryData(const QByteArray& data);

// A place in the file that could not be read.
struct RegistryParseError
{
    int line = 0;      // 1-based line of the file
    int lineCount = 1; // lines it spans (a value with continuation lines, a key that cannot be read)
    QString reason;
    QString text; // the first line as it stands
};

// Reads a registry export: "Windows Registry Editor Version 5.00" files as
// regedit writes them (UTF-16LE with a byte-order mark, CRLF lines) or in
// UTF-8, and "REGEDIT4" files. Understands quoted texts, "dword:", "hex:"
// and "hex(N):" data with continuation lines, "@" for the default value,
// ";" comment lines, and the removal forms "[-key]" and "name"=-.
//
// A file that does not begin with one of the two headers is no registry
// export: nothing is returned and error tells where. In an export, a line
// that cannot be read (malformed data, a value name that the file could
// not hold again, a key line that cannot be read together with the lines
// of that key) is skipped: the tree keeps it among its unread lines, every
// other value is read, and skipped lists where and why.
std::optional<RegistryTree> ParseRegistryFile(const QByteArray& bytes, RegistryParseError* error = nullptr,
                                              QList<RegistryParseError>* skipped = nullptr);

// The tree as a "Windows Registry Editor Version 5.00" file in UTF-8 with
// CRLF lines, laid out as regedit lays out its exports, with each key's
// unread lines after its values. What this gives, ParseRegistryFile reads
// back as the same tree.
QByteArray FormatRegistryFile(const RegistryTree& tree);
