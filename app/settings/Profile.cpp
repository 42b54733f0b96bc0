#include "Profile.h"

#include "TextFileEncoding.h"
#include "TextValues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

struct ProfileLine
{
    QString text;
    QString end; // "\r\n", "\n" or empty for a last line without one
};

struct ProfileDocument
{
    QList<ProfileLine> lines;
    TextFileEncoding encoding = TextFileEncoding::Utf8;
};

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
        const QString name = close < 0 ? line.mid(1) : line.mid(1, close - 1);
        return {LineKind::Section, name.trimmed(), {}};
    }
    const qsizetype eq = line.indexOf(QLatin1Char('='));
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
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

// Nothing when the file does not exist or cannot be read.
std::optional<ProfileDocument> loadProfile(const QString& iniPath)
{
    QFile file(iniPath);
    if (iniPath.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const DecodedTextFile decoded = DecodeTextFile(file.readAll());
    ProfileDocument doc;
    doc.encoding = decoded.encoding;
    const QStringList pieces = decoded.text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const bool last = i == pieces.size() - 1;
        if (last && pieces[i].isEmpty())
            break;
        ProfileLine line{pieces[i], last ? QString() : QStringLiteral("\n")};
        if (!last && line.text.endsWith(QLatin1Char('\r'))) {
            line.text.chop(1);
            line.end = QStringLiteral("\r\n");
        }
        doc.lines.append(line);
    }
    return doc;
}

// The value of the first key of that name in a section of that name.
std::optional<QString> findValue(const ProfileDocument& doc, const QString& section, const QString& key)
{
    bool inSection = false;
    for (const ProfileLine& line : doc.lines) {
        const ParsedLine parsed = parseLine(line.text);
        if (parsed.kind == LineKind::Section)
            inSection = sameName(parsed.name, section);
        else if (inSection && parsed.kind == LineKind::Key && sameName(parsed.name, key))
            return withoutEnclosingQuotes(parsed.value);
    }
    return std::nullopt;
}

QString cutToBuffer(const QString& text, int bufferSize)
{
    if (bufferSize <= 0)
        return {};
    return text.left(bufferSize - 1);
}

QString lineEndOf(const ProfileDocument& doc)
{
    for (const ProfileLine& line : doc.lines) {
        if (!line.end.isEmpty())
            return line.end;
    }
    return QStringLiteral("\r\n");
}

void setValue(ProfileDocument& doc, const QString& section, const QString& key, const QString& value)
{
    const QString end = lineEndOf(doc);
    qsizetype header = -1;     // the first section of that name
    qsizetype lastFilled = -1; // its last non-blank line
    for (qsizetype i = 0; i < doc.lines.size(); ++i) {
        const ParsedLine parsed = parseLine(doc.lines[i].text);
        if (parsed.kind == LineKind::Section) {
            if (header >= 0)
                break;
            if (sameName(parsed.name, section))
                header = lastFilled = i;
            continue;
        }
        if (header < 0)
            continue;
        if (parsed.kind == LineKind::Key && sameName(parsed.name, key)) {
            doc.lines[i].text = parsed.name + QLatin1Char('=') + value;
            return;
        }
        if (!doc.lines[i].text.trimmed().isEmpty())
            lastFilled = i;
    }
    if (!doc.lines.isEmpty() && doc.lines.back().end.isEmpty())
        doc.lines.back().end = end;
    if (header < 0) {
        doc.lines.append({QLatin1Char('[') + section + QLatin1Char(']'), end});
        lastFilled = doc.lines.size() - 1;
    }
    doc.lines.insert(lastFilled + 1, {key + QLatin1Char('=') + value, end});
}

} // namespace

QString WindowsDirectory()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + QStringLiteral("Veltrix/");
}

QString ProfileString(const QString& section, const QString& key, const QString& defaultText, int bufferSize,
                      const QString& iniPath)
{
    std::optional<QString> value;
    if (const auto doc = loadProfile(iniPath))
        value = findValue(*doc, section, key);
    if (!value) {
        QString fallback = defaultText;
        while (fallback.endsWith(QLatin1Char(' ')))
            fallback.chop(1);
        value = fallback;
    }
    return cutToBuffer(*value, bufferSize);
}

int32_t ProfileInt(const QString& section, const QString& key, int32_t defaultValue, const QString& iniPath)
{
    const auto doc = loadProfile(iniPath);
    const std::optional<QString> value = doc ? findValue(*doc, section, key) : std::nullopt;
    if (!value || value->isEmpty())
        return defaultValue;
    return static_cast<int32_t>(std::clamp<int64_t>(LeadingNumber(*value), INT32_MIN, INT32_MAX));
}

bool WriteProfileString(const QString& section, const QString& key, const QString& value,
                        const QString& iniPath)
{
    // A line break or a bracket in the wrong place would change what the
    // file says beyond this one key.
    const auto breaks = [](const QString& t) {
        return t.contains(QLatin1Char('\n')) || t.contains(QLatin1Char('\r'));
    };
    if (section.isEmpty() || key.trimmed().isEmpty() || breaks(section) || breaks(key) || breaks(value) ||
        section.contains(QLatin1Char(']')) || key.contains(QLatin1Char('=')) ||
        key.trimmed().startsWith(QLatin1Char('[')) || key.trimmed().startsWith(QLatin1Char(';'))) {
        std::fprintf(stderr, "kelvara: refusing to write [%s] %s to %s\n", qPrintable(section),
                     qPrintable(key), qPrintable(iniPath));
        return false;
    }

    ProfileDocument doc;
    if (QFileInfo::exists(iniPath)) {
        auto loaded = loadProfile(iniPath);
        if (!loaded) {
            std::fprintf(stderr, "kelvara: cannot read %s; [%s] %s was not written\n", qPrintable(iniPath),
                         qPrintable(section), qPrintable(key));
            return false;
        }
        doc = *loaded;
    }
    setValue(doc, section, key, value);

    QString text;
    for (const ProfileLine& line : doc.lines)
        text += line.text + line.end;
    TextFileEncoding encoding = doc.encoding;
    const QByteArray bytes = EncodeTextFile(text, encoding);

    QDir().mkpath(QFileInfo(iniPath).absolutePath());
    QSaveFile out(iniPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        std::fprintf(stderr, "kelvara: cannot write %s: %s\n", qPrintable(iniPath),
                     qPrintable(out.errorString()));
        return false;
    }
    return true;
}
