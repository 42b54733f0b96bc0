#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>

// The defaults file (Kelvara.INI) is a profile file read and written with
// the rules of the Windows profile calls: sections and keys are found
// regardless of case (the first match counts), values come back without
// surrounding blanks and without one pair of enclosing quotes, and a
// caller's buffer of n characters holds at most n - 1 of them.

// The folder that stands for the Windows directory: $XDG_CONFIG_HOME/Veltrix/
// (~/.config/Veltrix/ when the variable is unset or not absolute), with its
// trailing separator.
QString WindowsDirectory();

// A defaults file larger than this is not read (one of a few KB is usual).
inline constexpr qint64 kMaxProfileSize = 4 * 1024 * 1024;

// The file read and taken apart once, in time linear in its size; each
// lookup then takes constant time. A file that is missing, cannot be read,
// is too large or is not a regular file reads as empty (the last three
// with a note on stderr).
struct ProfileDocument;

class ProfileReader
{
public:
    explicit ProfileReader(const QString& iniPath);
    // The same for the bytes of such a file.
    static ProfileReader fromBytes(const QByteArray& bytes);

    // As ProfileString and ProfileInt below.
    QString string(const QString& section, const QString& key, const QString& defaultText,
                   int bufferSize) const;
    int32_t integer(const QString& section, const QString& key, int32_t defaultValue) const;

private:
    ProfileReader() = default;
    void index(const ProfileDocument& doc);
    std::optional<QString> value(const QString& section, const QString& key) const;

    QHash<QString, QString> m_values; // the first value of each section and key
};

// The value of the key, or the default (without its trailing blanks) when
// the file, section or key is missing; cut to bufferSize - 1 characters.
// Each call reads the file: a caller asking for many keys keeps a
// ProfileReader instead.
QString ProfileString(const QString& section, const QString& key, const QString& defaultText, int bufferSize,
                      const QString& iniPath);

// The number the value begins with (an optional sign, then digits; 0 when
// it does not begin with one); the default when the key is missing or its
// value is empty. Values beyond 32 bits stay at the largest (smallest) one.
int32_t ProfileInt(const QString& section, const QString& key, int32_t defaultValue, const QString& iniPath);

// The bytes of a defaults file with one key set as WriteProfileString sets
// it (the file written from them reads that value back).
QByteArray ProfileWithValue(const QByteArray& file, const QString& section, const QString& key,
                            const QString& value);

// Sets one key, keeping every other line of the file as it was (its
// encoding and line ends too). A missing file, folder or section is
// created. Returns false, with a note on stderr, when the file cannot be
// read or written.
bool WriteProfileString(const QString& section, const QString& key, const QString& value,
                        const QString& iniPath);
