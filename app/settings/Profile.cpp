/*
 * Reads and writes a text file of sections and keys, with one line parser for both directions.
 * Reading indexes the file once into a hash, and lookups then apply the default, the length cut or
 * the number conversion. Writing keeps the file as a list of lines with their line ends, changes
 * or inserts one line and joins the list again, so comments and unknown text survive. The encoding
 * found on decoding travels with the document and is used again for the bytes written.
 */
#include "Profile.h"

#include "RegularFile.h"
#include "TextFileEncoding.h"
#include "TextValues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <optional>

// Joining text and end of the lines in order gives back the decoded text exactly.
struct ProfileLine
{
    QString text;
    QString end; // "\r\n", "\n" or empty for a last line without one
};

// The lines of a file as they stand, so that a write keeps all but one.
struct ProfileDocument
{
    QList<ProfileLine> lines;
    TextFileEncoding encoding = TextFileEncoding::Utf8;
};

namespace {

enum class LineKind
{
    Other,
    Section,
    Key,
};

struct ParsedLine
{
    LineKind kind = LineKind::Other;
    QString name;  // section or key name
    QString value; // key value, trimmed
};

ParsedLine parseLine(const QString& text)
{
    const QString line = text.trimmed();
    if (line.startsWith(QLatin1Char(';')))
        return {};
    if (line.startsWith(QLatin1Char('['))) {
        const qsizetype close = line.indexOf(QLatin1Char(']'));
        // A header without a closing bracket takes the rest of the line as its name. Text after
        // the bracket is ignored, so "[Setup] x" names Setup.
        const QString name = close < 0 ? line.mid(1) : line.mid(1, close - 1);
        return {LineKind::Section, name.trimmed(), {}};
    }
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // The first '=' splits the line: "A = b=c" gives the key A and the value "b=c". A line without
    // '=', or beginning with it, is Other; a write keeps it, but no lookup finds it.
    if (eq <= 0)
        return {};
    return {LineKind::Key, line.left(eq).trimmed(), line.mid(eq + 1).trimmed()};
}

bool sameName(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

QString withoutEnclosingQuotes(const QString& value)
{
    // Without the size test a lone quote would match itself as first and last character. A mixed
    // pair such as "x' stays as it is.
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

ProfileDocument documentOf(const QByteArray& bytes);

// Nothing when the file does not exist or cannot be read; a file that is
// there but is refused (too large, not a regular file) is named on stderr.
std::optional<ProfileDocument> loadProfile(const QString& iniPath)
{
    if (iniPath.isEmpty() || !QFileInfo::exists(iniPath))
        return std::nullopt;
    QString reason;
    const std::optional<QByteArray> bytes = ReadRegularFile(iniPath, kMaxProfileSize, &reason);
    if (!bytes) {
        std::fprintf(stderr, "kelvara: the defaults file %s is not read: %s\n", qPrintable(iniPath),
                     qPrintable(reason));
        return std::nullopt;
    }
    return documentOf(*bytes);
}

ProfileDocument documentOf(const QByteArray& bytes)
{
    const DecodedTextFile decoded = DecodeTextFile(bytes);
    ProfileDocument doc;
    doc.encoding = decoded.encoding;
    // "a\r\nb\n" splits into "a\r", "b" and an empty piece. That last piece only shows that the
    // text ended with a line feed, so the loop drops it; a last piece with text becomes a line
    // with an empty end.
    const QStringList pieces = decoded.text.split(QLatin1Char('\n'));
    doc.lines.reserve(pieces.size());
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const bool last = i == pieces.size() - 1;
        if (last && pieces[i].isEmpty())
            break;
        ProfileLine line{pieces[i], last ? QString() : QStringLiteral("\n")};
        // The carriage return moves from the text to the line end. On a last line without a line
        // feed it stays in the text, so that the line is written back unchanged.
        if (!last && line.text.endsWith(QLatin1Char('\r'))) {
            line.text.chop(1);
            line.end = QStringLiteral("\r\n");
        }
        doc.lines.append(line);
    }
    return doc;
}

// Section and key in one lookup key, compared regardless of case; neither
// can hold a line break.
QString lookupKey(const QString& section, const QString& key)
{
    // The separator keeps section "ab" with key "c" apart from section "a" with key "bc".
    return section.toCaseFolded() + QLatin1Char('\n') + key.toCaseFolded();
}

QString cutToBuffer(const QString& text, int bufferSize)
{
    if (bufferSize <= 0)
        return {};
    // One place of the buffer is counted for the terminating null: size 4 turns "Always" into
    // "Alw", and size 1 gives an empty text.
    return text.left(bufferSize - 1);
}

QString lineEndOf(const ProfileDocument& doc)
{
    // New lines take the first line end found in the file, or CRLF when it has none yet.
    for (const ProfileLine& line : doc.lines) {
        if (!line.end.isEmpty())
            return line.end;
    }
    return QStringLiteral("\r\n");
}

// Overwrites the key in place when the section has it. Otherwise the new line goes after the last
// non-blank line of the section, so that blank lines before the next header stay below it.
void setValue(ProfileDocument& doc, const QString& section, const QString& key, const QString& value)
{
    const QString end = lineEndOf(doc);
    qsizetype header = -1;     // the first section of that name
    qsizetype lastFilled = -1; // its last non-blank line
    for (qsizetype i = 0; i < doc.lines.size(); ++i) {
        const ParsedLine parsed = parseLine(doc.lines[i].text);
        if (parsed.kind == LineKind::Section) {
            // The search ends at the next header, even if a later section of the same name holds
            // the key. The line inserted here stands before that one, and the reader takes the
            // first, so the new value is the one found.
            if (header >= 0)
                break;
            if (sameName(parsed.name, section))
                header = lastFilled = i;
            continue;
        }
        if (header < 0)
            continue;
        if (parsed.kind == LineKind::Key && sameName(parsed.name, key)) {
            // Keeps the spelling of the name in the file; blanks around '=' are dropped.
            doc.lines[i].text = parsed.name + QLatin1Char('=') + value;
            return;
        }
        if (!doc.lines[i].text.trimmed().isEmpty())
            lastFilled = i;
    }
    // Without this, a new line would be glued to an unterminated last one: "A=1" would become
    // "A=1B=2".
    if (!doc.lines.isEmpty() && doc.lines.back().end.isEmpty())
        doc.lines.back().end = end;
    if (header < 0) {
        doc.lines.append({QLatin1Char('[') + section + QLatin1Char(']'), end});
        lastFilled = doc.lines.size() - 1;
    }
    // For a section just added, lastFilled is its header, so the key goes right below it.
    doc.lines.insert(lastFilled + 1, {key + QLatin1Char('=') + value, end});
}

QByteArray bytesOf(const ProfileDocument& doc)
{
    QString text;
    for (const ProfileLine& line : doc.lines)
        text += line.text + line.end;
    TextFileEncoding encoding = doc.encoding;
    return EncodeTextFile(text, encoding);
}

} // namespace

QByteArray ProfileWithValue(const QByteArray& file, const QString& section, const QString& key,
                            const QString& value)
{
    ProfileDocument doc = documentOf(file);
    setValue(doc, section, key, value);
    return bytesOf(doc);
}

QString WindowsDirectory()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + QStringLiteral("Veltrix/");
}

ProfileReader::ProfileReader(const QString& iniPath)
{
    // When nothing is loaded the hash stays empty, and lookups give their defaults.
    if (const auto doc = loadProfile(iniPath))
        index(*doc);
}

ProfileReader ProfileReader::fromBytes(const QByteArray& bytes)
{
    ProfileReader reader;
    reader.index(documentOf(bytes));
    return reader;
}

void ProfileReader::index(const ProfileDocument& doc)
{
    QString section;
    // Keys before the first header are left out; without this flag they would be filed under an
    // empty section name.
    bool inSection = false;
    for (const ProfileLine& line : doc.lines) {
        const ParsedLine parsed = parseLine(line.text);
        if (parsed.kind == LineKind::Section) {
            section = parsed.name;
            inSection = true;
        } else if (inSection && parsed.kind == LineKind::Key) {
            // The first key of a name counts, also across sections of one name.
            const QString lookup = lookupKey(section, parsed.name);
            if (!m_values.contains(lookup))
                m_values.insert(lookup, withoutEnclosingQuotes(parsed.value));
        }
    }
}

std::optional<QString> ProfileReader::value(const QString& section, const QString& key) const
{
    const auto found = m_values.constFind(lookupKey(section, key));
    if (found == m_values.cend())
        return std::nullopt;
    return *found;
}

QString ProfileReader::string(const QString& section, const QString& key, const QString& defaultText,
                              int bufferSize) const
{
    std::optional<QString> found = value(section, key);
    if (!found) {
        QString fallback = defaultText;
        // Only the default needs this. A value from the file was trimmed when its line was parsed,
        // and blanks inside its quotes are meant to stay.
        while (fallback.endsWith(QLatin1Char(' ')))
            fallback.chop(1);
        found = fallback;
    }
    return cutToBuffer(*found, bufferSize);
}

int32_t ProfileReader::integer(const QString& section, const QString& key, int32_t defaultValue) const
{
    const std::optional<QString> found = value(section, key);
    if (!found || found->isEmpty())
        return defaultValue;
    // The limit is applied in 64 bits before the cast, so "3000000000" gives 2147483647 and not a
    // wrapped negative number.
    return static_cast<int32_t>(std::clamp<int64_t>(LeadingNumber(*found), INT32_MIN, INT32_MAX));
}

QString ProfileString(const QString& section, const QString& key, const QString& defaultText, int bufferSize,
                      const QString& iniPath)
{
    return ProfileReader(iniPath).string(section, key, defaultText, bufferSize);
}

int32_t ProfileInt(const QString& section, const QString& key, int32_t defaultValue, const QString& iniPath)
{
    return ProfileReader(iniPath).integer(section, key, defaultValue);
}

bool WriteProfileString(const QString& section, const QString& key, const QString& value,
                        const QString& iniPath)
{
    // A line break or a bracket in the wrong place would change what the
    // file says beyond this one key.
    const auto breaks = [](const QString& t) {
        return t.contains(QLatin1Char('\n')) || t.contains(QLatin1Char('\r'));
    };
    // A value "1\nSound=0" would add a second key, and a key ";Sound" would be read back as a
    // comment. The first character is tested on the trimmed key because parseLine trims before it
    // looks.
    if (section.isEmpty() || key.trimmed().isEmpty() || breaks(section) || breaks(key) || breaks(value) ||
        section.contains(QLatin1Char(']')) || key.contains(QLatin1Char('=')) ||
        key.trimmed().startsWith(QLatin1Char('[')) || key.trimmed().startsWith(QLatin1Char(';'))) {
        std::fprintf(stderr, "kelvara: refusing to write [%s] %s to %s\n", qPrintable(section),
                     qPrintable(key), qPrintable(iniPath));
        return false;
    }

    QString refused;
    if (!MayReplace(iniPath, &refused)) {
        std::fprintf(stderr, "kelvara: [%s] %s was not written to %s: %s\n", qPrintable(section),
                     qPrintable(key), qPrintable(iniPath), qPrintable(refused));
        return false;
    }
    ProfileDocument doc;
    if (QFileInfo::exists(iniPath)) {
        auto loaded = loadProfile(iniPath);
        // A file that exists but cannot be read stops the write. Going on with the empty document
        // would replace its whole content by this one key.
        if (!loaded) {
            std::fprintf(stderr, "kelvara: cannot read %s; [%s] %s was not written\n", qPrintable(iniPath),
                         qPrintable(section), qPrintable(key));
            return false;
        }
        doc = *loaded;
    }
    setValue(doc, section, key, value);
    const QByteArray bytes = bytesOf(doc);

    // The folder must be there before QSaveFile opens its temporary file in it.
    QDir().mkpath(QFileInfo(iniPath).absolutePath());
    QSaveFile out(iniPath);
    // QSaveFile puts the new content in place only at commit. When opening or writing fails, the
    // chain stops before that and the old file stays as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        std::fprintf(stderr, "kelvara: cannot write %s: %s\n", qPrintable(iniPath),
                     qPrintable(out.errorString()));
        return false;
    }
    return true;
}
