#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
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

// One key and its values. Values are found by name regardless of case in
// constant time; their order is that of the file, new ones come last.
class RegistryKeyData
{
public:
    RegistryKeyData() = default;
    explicit RegistryKeyData(QString keyPath) : path(std::move(keyPath)) {}

    QString path; // full path beginning with the root, e.g. "HKEY_CURRENT_USER\Software"
    // Lines of this key's part of the file that could not be read, as they
    // stand, so that writing the file again keeps them unchanged.
    QStringList unreadLines;

    const QList<RegistryValue>& values() const { return m_values; }
    const RegistryValue* find(const QString& name) const;
    // Replaces the value of that name (keeping the stored spelling of the
    // name and its place) or appends it.
    void set(const RegistryValue& value);
    void remove(const QString& name);

private:
    QList<RegistryValue> m_values;
    QHash<QString, qsizetype> m_positions; // case-folded name -> place in m_values
};

// Keys and their values as one registry export file lists them. Key paths
// and value names are found regardless of case (paths in logarithmic,
// names in constant time); the order of the file is kept, new keys and
// values come last.
class RegistryTree
{
public:
    // Lines that could not be read and belong to no key (before the first
    // key, or after a removed one); written back after the header.
    QStringList unreadLines;

    const QList<RegistryKeyData>& keys() const { return m_keys; }
    RegistryKeyData* findKey(const QString& path);
    const RegistryKeyData* findKey(const QString& path) const;
    // The key is listed itself or has a listed sub-key.
    bool keyExists(const QString& path) const;
    RegistryKeyData& ensureKey(const QString& path);
    // Appends a key that is not listed yet (its path already normalised).
    RegistryKeyData& appendKey(RegistryKeyData key);

private:
    QList<RegistryKeyData> m_keys;
    QMap<QString, qsizetype> m_positions; // case-folded path -> place in m_keys
};

const RegistryValue* FindRegistryValue(const RegistryKeyData& key, const QString& name);
void SetRegistryValue(RegistryKeyData& key, const RegistryValue& value);
void RemoveRegistryValue(RegistryKeyData& key, const QString& name);

// A key path as the tree holds it: without surrounding blanks and trailing
// separators.
QString NormalizedRegistryPath(QString path);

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
// ";" comment lines, and the removal forms "[-key]" and "name"=-. The time
// taken grows linearly with the size of the file (whatever its removals).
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
