/*
 * Turns the text of a registry export into a tree of keys and values, and such a tree back into
 * text. Parsing goes line by line into drafts, where removal is cheap, and moves the surviving
 * drafts into the tree at the end. A line that cannot be understood is kept as text with the key
 * it stood in, or with the tree outside any key, and is reported; formatting writes these lines
 * out again. Paths and names are looked up in case-folded form but keep the spelling first seen.
 */
#include "RegistryFileFormat.h"

#include "TextFileEncoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <map>

namespace {

// Reading accepts either header, writing uses kHeader5. A file with kHeader4 has its text data in
// hex form taken as single bytes.
const QString kHeader5 = QStringLiteral("Windows Registry Editor Version 5.00");
const QString kHeader4 = QStringLiteral("REGEDIT4");

QString normalizedPath(QString path)
{
    path = path.trimmed();
    while (path.endsWith(QLatin1Char('\\'))) {
        path.chop(1);
        path = path.trimmed();
    }
    return path;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// The digit limit also guards the arithmetic: eight digits fill 32 bits exactly, so the loop
// cannot overflow with the limits of 2 and 8 used here.
std::optional<uint32_t> parseHexNumber(const QString& text, int maxDigits)
{
    if (text.isEmpty() || text.size() > maxDigits)
        return std::nullopt;
    uint32_t value = 0;
    for (const QChar c : text) {
        const int d = hexDigit(c);
        if (d < 0)
            return std::nullopt;
        value = value * 16 + static_cast<uint32_t>(d);
    }
    return value;
}

std::optional<QByteArray> parseHexBytes(const QString& list)
{
    QString compact = list;
    compact.remove(QLatin1Char(' '));
    compact.remove(QLatin1Char('\t'));
    QByteArray bytes;
    if (compact.isEmpty())
        return bytes;
    // An empty list is valid and gives no bytes, but an empty item refuses the whole list, as in
    // "01,,02" or after a trailing comma.
    for (const QString& item : compact.split(QLatin1Char(','))) {
        const auto b = parseHexNumber(item, 2);
        if (!b)
            return std::nullopt;
        bytes.append(static_cast<char>(*b));
    }
    return bytes;
}

// A quoted text starting at text[pos] == '"'; pos ends after the closing
// quote. Backslash escapes the next character; \n, \r and \0 stand for
// line feed, carriage return and null as other registry tools write them.
std::optional<QString> parseQuoted(const QString& text, qsizetype& pos)
{
    QString out;
    for (++pos; pos < text.size(); ++pos) {
        const QChar c = text.at(pos);
        if (c == QLatin1Char('"')) {
            ++pos;
            return out;
        }
        if (c == QLatin1Char('\\') && pos + 1 < text.size()) {
            const QChar n = text.at(++pos);
            // Only the known escapes lose their backslash. An unknown one such as \t stays a
            // backslash and a t.
            if (n == QLatin1Char('\\') || n == QLatin1Char('"'))
                out += n;
            else if (n == QLatin1Char('n'))
                out += QLatin1Char('\n');
            else if (n == QLatin1Char('r'))
                out += QLatin1Char('\r');
            else if (n == QLatin1Char('0'))
                out += QChar(0);
            else
                out += QLatin1Char('\\') + QString(n);
            continue;
        }
        out += c;
    }
    // The text ended before a closing quote.
    return std::nullopt;
}

bool isTextType(uint32_t type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// A value name that a file written by FormatRegistryFile carries back
// unchanged: the quoted form holds any character but line breaks and nulls.
bool isWritableName(const QString& name)
{
    for (const QChar c : name) {
        if (c == QChar(0) || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return false;
    }
    return true;
}

// A line that may continue the hex data of the line before it: regedit
// indents them; a line that begins a key, a value or a comment never does.
bool isContinuation(const QString& trimmedLine)
{
    // A blank line ends hex data too.
    if (trimmedLine.isEmpty())
        return false;
    const QChar c = trimmedLine.front();
    return c != QLatin1Char('[') && c != QLatin1Char('"') && c != QLatin1Char('@') && c != QLatin1Char(';');
}

// A key while the file is read: removals leave gaps that are closed once
// at the end, so that no line costs more than its own length.
struct KeyDraft
{
    RegistryKeyData key; // path and unread lines
    // An emptied place stands for a removed value; positions holds only names whose place is
    // filled.
    QList<std::optional<RegistryValue>> values;
    QHash<QString, qsizetype> positions; // case-folded name -> place in values
    bool removed = false;

    void set(RegistryValue value)
    {
        const QString folded = value.name.toCaseFolded();
        const auto found = positions.constFind(folded);
        // A repeated value replaces type and data but keeps its first place in the order.
        if (found != positions.cend()) {
            values[*found]->type = value.type;
            values[*found]->data = std::move(value.data);
            return;
        }
        positions.insert(folded, values.size());
        values.append(std::move(value));
    }
    void remove(const QString& name)
    {
        const auto found = positions.constFind(name.toCaseFolded());
        if (found == positions.cend())
            return;
        // The place itself stays, so the indexes held for the other names remain right.
        values[*found].reset();
        positions.erase(found);
    }
};

// The state of one parse. parse() walks over the lines, the value functions may move its index
// forward over continuation lines, and finish() builds the tree. Nothing resets the state, so each
// file needs a new Parser.
struct Parser
{
    QStringList lines;
    bool unicodeFile = true;
    RegistryTree tree;
    QList<KeyDraft> drafts;
    // Holds indexes and not pointers, because drafts grows during the parse and may move its
    // elements.
    std::map<QString, qsizetype> liveKeys; // case-folded path -> draft, while not removed
    RegistryParseError error;
    QList<RegistryParseError> skipped;
    QString reason; // why the value being read was refused

    // Gives back false so that a caller can note the reason and refuse in one return statement.
    bool refuse(const QString& why)
    {
        reason = why;
        return false;
    }

    // The data of a value line, with its continuation lines joined.
    QString joinedData(const QString& first, int& index) const
    {
        QString data = first.trimmed();
        // Only hex data runs on to further lines. Other data that ends in a backslash must not
        // swallow the line after it.
        if (!data.startsWith(QLatin1String("hex"), Qt::CaseInsensitive))
            return data;
        // "hex:01,02,\" followed by "  03" becomes "hex:01,02,03", and index then stands on the
        // second line.
        while (data.endsWith(QLatin1Char('\\')) && index + 1 < lines.size()) {
            const QString next = lines.at(index + 1).trimmed();
            // The backslash stays in the data here, so parseHexBytes refuses the value, and the
            // next line is still read on its own.
            if (!isContinuation(next))
                break;
            data.chop(1);
            while (!data.isEmpty() && data.back().isSpace())
                data.chop(1);
            data += next;
            ++index;
        }
        return data;
    }

    // Lines first..last go to the unread lines of the key (or of the file
    // when key is below 0). With extendLast they belong to the place
    // skipped just before (the lines of a key that cannot be read).
    void skip(qsizetype key, int first, int last, const QString& why, bool extendLast = false)
    {
        QStringList& unread = key < 0 ? tree.unreadLines : drafts[key].key.unreadLines;
        for (int i = first; i <= last; ++i)
            unread.append(lines.at(i));
        if (extendLast && !skipped.isEmpty()) {
            skipped.back().lineCount = last + 1 - skipped.back().line + 1;
            return;
        }
        skipped.append({first + 1, last - first + 1, why, lines.at(first)});
    }

    bool parseValueData(const QString& dataText, RegistryValue& value, bool& remove)
    {
        const QString data = dataText.trimmed();
        remove = false;
        // The form "Name"=- asks for the value to be removed; the caller does that, since this
        // function does not know the key.
        if (data == QLatin1String("-")) {
            remove = true;
            return true;
        }
        if (data.startsWith(QLatin1Char('"'))) {
            qsizetype pos = 0;
            const auto text = parseQuoted(data, pos);
            // Only blanks may follow the closing quote. Data such as "a" b is refused as a whole
            // and not cut after the quote.
            if (!text || !data.mid(pos).trimmed().isEmpty())
                return refuse(QStringLiteral("malformed text value"));
            value.type = REG_SZ;
            value.data = RegistryTextData(*text);
            return true;
        }
        const QString lower = data.toLower();
        if (lower.startsWith(QLatin1String("dword:"))) {
            const auto number = parseHexNumber(data.mid(6).trimmed(), 8);
            if (!number)
                return refuse(QStringLiteral("malformed dword value"));
            value.type = REG_DWORD;
            value.data.resize(4);
            // Stored low byte first: dword:00000102 becomes the bytes 02 01 00 00.
            for (int i = 0; i < 4; ++i)
                value.data[i] = static_cast<char>((*number >> (8 * i)) & 0xFF);
            return true;
        }
        if (lower.startsWith(QLatin1String("hex"))) {
            qsizetype colon = data.indexOf(QLatin1Char(':'));
            if (colon < 0)
                return refuse(QStringLiteral("malformed hex value"));
            const QString kind = data.left(colon).trimmed();
            uint32_t type = REG_BINARY;
            // Plain "hex" means REG_BINARY; a longer kind carries its type number in brackets. For
            // the six characters of "hex(7)", mid(4, 1) takes the 7, which is read as a hex
            // number.
            if (kind.size() > 3) {
                if (!kind.endsWith(QLatin1Char(')')) || kind.at(3) != QLatin1Char('('))
                    return refuse(QStringLiteral("malformed hex type"));
                const auto n = parseHexNumber(kind.mid(4, kind.size() - 5).trimmed(), 8);
                if (!n)
                    return refuse(QStringLiteral("malformed hex type"));
                type = *n;
            }
            const auto bytes = parseHexBytes(data.mid(colon + 1));
            if (!bytes)
                return refuse(QStringLiteral("malformed hex bytes"));
            value.type = type;
            value.data = *bytes;
            // Old exports hold texts in the single-byte code page.
            if (!unicodeFile && isTextType(type)) {
                // From here on text data is UTF-16LE whichever kind of file it came from, so the
                // rest of the code needs to know one form.
                QStringEncoder encoder(QStringConverter::Utf16LE);
                value.data = encoder.encode(FromWindows1252(*bytes));
            }
            return true;
        }
        return refuse(QStringLiteral("unknown value data"));
    }

    // One value line (and its continuation lines) of the key; false, with
    // the reason, when it cannot be taken.
    bool parseValueLine(const QString& line, int& index, qsizetype key)
    {
        RegistryValue value;
        qsizetype pos = 0;
        if (line.startsWith(QLatin1Char('@'))) {
            // '@' stands for the default value of a key, which has an empty name in the tree.
            pos = 1;
        } else if (line.startsWith(QLatin1Char('"'))) {
            const auto name = parseQuoted(line, pos);
            if (!name)
                return refuse(QStringLiteral("malformed value name"));
            value.name = *name;
        } else {
            return refuse(QStringLiteral("unknown line"));
        }
        while (pos < line.size() && line.at(pos).isSpace())
            ++pos;
        if (pos >= line.size() || line.at(pos) != QLatin1Char('='))
            return refuse(QStringLiteral("value without '='"));
        // Moves index over the continuation lines even when the value is refused afterwards.
        const QString data = joinedData(line.mid(pos + 1), index);
        bool remove = false;
        if (!parseValueData(data, value, remove))
            return false;
        // Name and key are checked only after the data is joined. A refusal before that would
        // leave the continuation lines to be read as values of their own.
        if (!isWritableName(value.name))
            return refuse(QStringLiteral("value name with a line break or a null"));
        if (key < 0)
            return refuse(QStringLiteral("value outside a key"));
        if (remove)
            drafts[key].remove(value.name);
        else
            drafts[key].set(std::move(value));
        return true;
    }

    qsizetype keyIndex(const QString& path)
    {
        // try_emplace leaves an existing entry alone, so a repeated key line goes on with its
        // first draft. drafts.size() is the right index only because the append follows at once. A
        // key removed earlier is no longer in the map and starts again with an empty draft.
        const auto [found, added] = liveKeys.try_emplace(path.toCaseFolded(), drafts.size());
        if (added)
            drafts.append({RegistryKeyData(path), {}, {}, false});
        return found->second;
    }

    // Removes the key and every key below it. Each key is removed at most
    // once, and the keys below a path follow it in the sorted map.
    void removeKey(const QString& path)
    {
        const QString folded = path.toCaseFolded();
        if (const auto found = liveKeys.find(folded); found != liveKeys.end()) {
            drafts[found->second].removed = true;
            liveKeys.erase(found);
        }
        // The separator keeps siblings out: removing HKEY_X\App must not touch HKEY_X\Apple.
        const QString below = folded + QLatin1Char('\\');
        auto next = liveKeys.lower_bound(below);
        while (next != liveKeys.end() && next->first.startsWith(below)) {
            drafts[next->second].removed = true;
            next = liveKeys.erase(next);
        }
    }

    void finish()
    {
        for (KeyDraft& draft : drafts) {
            // A removed key takes its values and its unread lines with it.
            if (draft.removed)
                continue;
            // Only the key member is moved, with its path and unread lines; the values stand
            // beside it and are added next. The reference is used up before the next appendKey,
            // which may move the keys.
            RegistryKeyData& key = tree.appendKey(std::move(draft.key));
            for (std::optional<RegistryValue>& value : draft.values) {
                if (value)
                    key.set(*value);
            }
        }
        drafts.clear();
    }

    bool parse()
    {
        int index = 0;
        for (; index < lines.size() && lines.at(index).trimmed().isEmpty(); ++index) {
        }
        if (index == lines.size())
            return true; // an empty file holds no keys
        const QString header = lines.at(index).trimmed();
        if (header == kHeader4)
            unicodeFile = false;
        else if (header != kHeader5) {
            // The one error that ends the parse. Trouble on later lines sets those lines aside and
            // reading goes on.
            error = {index + 1, 1, QStringLiteral("not a registry export"), lines.at(index)};
            return false;
        }

        qsizetype current = -1; // the key being read; below 0 outside any key
        bool lostKey = false;   // the last key line could not be read: its lines are kept aside
        for (++index; index < lines.size(); ++index) {
            const QString line = lines.at(index).trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
                continue;
            if (line.startsWith(QLatin1Char('['))) {
                // Cuts the last character before it is known to be a bracket; the test below
                // checks that before the path is used.
                QString path = line.mid(1, line.size() - 2);
                const bool removal = path.startsWith(QLatin1Char('-'));
                path = normalizedPath(removal ? path.mid(1) : path);
                if (!line.endsWith(QLatin1Char(']')) ||
                    !path.startsWith(QLatin1String("HKEY_"), Qt::CaseInsensitive)) {
                    // Values below it belong to a key that cannot be
                    // named; they are kept with it, where they stood.
                    skip(current, index, index,
                         line.endsWith(QLatin1Char(']')) ? QStringLiteral("key outside the registry roots")
                                                         : QStringLiteral("malformed key line"));
                    lostKey = true;
                    continue;
                }
                lostKey = false;
                if (removal) {
                    removeKey(path);
                    // Values after a removal line have no key to go to and are refused until the
                    // next key line.
                    current = -1;
                } else {
                    current = keyIndex(path);
                }
                continue;
            }
            if (lostKey) {
                // The line joins the report of the lost key line, so a lost key with five values
                // is one entry in skipped and not six.
                skip(current, index, index, QString(), true);
                continue;
            }
            // Remembered because parseValueLine may move index; a refused value is set aside
            // together with its continuation lines.
            const int first = index;
            if (!parseValueLine(line, index, current))
                skip(current, first, index, reason);
        }
        finish();
        return true;
    }
};

QString quoted(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        // These two are escaped for parseQuoted to undo. Line breaks and nulls are not, which is
        // why isPlainText turns away texts that hold them.
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out + QLatin1Char('"');
}

// A text that the quoted form can carry: well-formed UTF-16 with one
// terminating null and no line breaks or other nulls inside.
bool isPlainText(const RegistryValue& value, QString& text)
{
    // Text data that fails a test here is written in the form hex(1), which keeps its bytes
    // exactly.
    if (value.type != REG_SZ || value.data.size() < 2 || value.data.size() % 2 != 0 ||
        !value.data.endsWith(QByteArray(2, '\0')))
        return false;
    // Stateless makes an incomplete character at the end count as an error; otherwise the decoder
    // would hold it back for a next call.
    QStringDecoder decoder(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless);
    text = decoder.decode(value.data.left(value.data.size() - 2));
    if (decoder.hasError())
        return false;
    for (const QChar c : text) {
        if (c == QChar(0) || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return false;
    }
    return true;
}

void appendHex(QString& out, QString line, const QByteArray& data)
{
    for (qsizetype i = 0; i < data.size(); ++i) {
        // A byte takes up to three characters, "xx,". At 74 characters one more still fits (77, or
        // 78 with the backslash); at 75 the line is broken first. The test on i keeps the first
        // byte on the line of the name, however long that is.
        if (i > 0 && line.size() + 3 > 77) {
            out += line + QStringLiteral("\\\r\n");
            line = QStringLiteral("  ");
        }
        line += QStringLiteral("%1").arg(static_cast<unsigned char>(data[i]), 2, 16, QLatin1Char('0'));
        if (i + 1 < data.size())
            line += QLatin1Char(',');
    }
    // Empty data leaves just the name and type on the line, which parseHexBytes reads back as no
    // bytes.
    out += line + QStringLiteral("\r\n");
}

} // namespace

namespace {

// The position maps must be filled and searched with the same form, so both go through here.
QString foldedName(const QString& name)
{
    return name.toCaseFolded();
}

} // namespace

QString NormalizedRegistryPath(QString path)
{
    return normalizedPath(std::move(path));
}

const RegistryValue* RegistryKeyData::find(const QString& name) const
{
    const auto found = m_positions.constFind(foldedName(name));
    // The pointer leads into the list of values, so it should not be kept across a later set or
    // remove.
    return found == m_positions.cend() ? nullptr : &m_values[*found];
}

void RegistryKeyData::set(const RegistryValue& value)
{
    const QString folded = foldedName(value.name);
    const auto found = m_positions.constFind(folded);
    if (found != m_positions.cend()) {
        // The name is left alone: setting "SOUND" where "Sound" exists changes the data but not
        // the spelling.
        RegistryValue& existing = m_values[*found];
        existing.type = value.type;
        existing.data = value.data;
        return;
    }
    // Must come before the append, while size() is still the index the new value will get.
    m_positions.insert(folded, m_values.size());
    m_values.append(value);
}

void RegistryKeyData::remove(const QString& name)
{
    const auto found = m_positions.constFind(foldedName(name));
    if (found == m_positions.cend())
        return;
    m_values.removeAt(*found);
    // Removal shifts the later values down by one, so the positions are built anew. Each call
    // costs time in the number of values, which the gaps in KeyDraft avoid while a file is parsed.
    m_positions.clear();
    for (qsizetype i = 0; i < m_values.size(); ++i)
        m_positions.insert(foldedName(m_values[i].name), i);
}

RegistryKeyData* RegistryTree::findKey(const QString& path)
{
    const auto found = m_positions.constFind(foldedName(normalizedPath(path)));
    return found == m_positions.cend() ? nullptr : &m_keys[*found];
}

const RegistryKeyData* RegistryTree::findKey(const QString& path) const
{
    return const_cast<RegistryTree*>(this)->findKey(path);
}

// A key also exists when only a key below it is listed. With just HKEY_X\A\B in the tree, HKEY_X\A
// exists here although findKey gives null for it.
bool RegistryTree::keyExists(const QString& path) const
{
    const QString wanted = foldedName(normalizedPath(path));
    if (m_positions.contains(wanted))
        return true;
    // Sub-keys sort together right after their parent's path and a separator.
    const QString below = wanted + QLatin1Char('\\');
    const auto next = m_positions.lowerBound(below);
    return next != m_positions.cend() && next.key().startsWith(below);
}

RegistryKeyData& RegistryTree::ensureKey(const QString& path)
{
    if (RegistryKeyData* key = findKey(path))
        return *key;
    return appendKey(RegistryKeyData(normalizedPath(path)));
}

// Expects a normalized path that the tree does not hold yet: a second key of the same path would
// take over the position and hide the first. ensureKey looks before it calls, and finish has one
// live draft for each path.
RegistryKeyData& RegistryTree::appendKey(RegistryKeyData key)
{
    m_positions.insert(foldedName(key.path), m_keys.size());
    m_keys.append(std::move(key));
    return m_keys.back();
}

const RegistryValue* FindRegistryValue(const RegistryKeyData& key, const QString& name)
{
    return key.find(name);
}

void SetRegistryValue(RegistryKeyData& key, const RegistryValue& value)
{
    key.set(value);
}

void RemoveRegistryValue(RegistryKeyData& key, const QString& name)
{
    key.remove(name);
}

QByteArray RegistryTextData(const QString& text)
{
    QStringEncoder encoder(QStringConverter::Utf16LE);
    QByteArray data = encoder.encode(text);
    // Two zero bytes make the single UTF-16 terminator that isPlainText asks for. "A" becomes 41
    // 00 00 00.
    data.append(2, '\0');
    return data;
}

QString TextOfRegistryData(const QByteArray& data)
{
    QStringDecoder decoder(QStringConverter::Utf16LE);
    // The mask drops an odd last byte, so of five bytes four are decoded.
    QString text = decoder.decode(data.left(data.size() & ~qsizetype(1)));
    // The text ends at the first null, so the data of a REG_MULTI_SZ value gives its first entry
    // alone.
    const qsizetype end = text.indexOf(QChar(0));
    return end < 0 ? text : text.left(end);
}

std::optional<RegistryTree> ParseRegistryFile(const QByteArray& bytes, RegistryParseError* error,
                                              QList<RegistryParseError>* skipped)
{
    Parser parser;
    QString text = DecodeTextFile(bytes).text;
    // Lets the split give lines without carriage returns; FormatRegistryFile puts CRLF after each
    // line again.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    parser.lines = text.split(QLatin1Char('\n'));
    if (!parser.parse()) {
        // error is filled only on failure and skipped only on success; either pointer may be null.
        if (error)
            *error = parser.error;
        return std::nullopt;
    }
    if (skipped)
        *skipped = std::move(parser.skipped);
    return std::move(parser.tree);
}

QByteArray FormatRegistryFile(const RegistryTree& tree)
{
    QString out = kHeader5 + QStringLiteral("\r\n\r\n");
    // Lines without a key must come before the first key line. Further down they would be read as
    // part of the key above them.
    if (!tree.unreadLines.isEmpty()) {
        for (const QString& line : tree.unreadLines)
            out += line + QStringLiteral("\r\n");
        out += QStringLiteral("\r\n");
    }
    for (const RegistryKeyData& key : tree.keys()) {
        out += QLatin1Char('[') + key.path + QStringLiteral("]\r\n");
        for (const RegistryValue& value : key.values()) {
            const QString name = value.name.isEmpty() ? QStringLiteral("@") : quoted(value.name);
            QString text;
            if (isPlainText(value, text)) {
                out += name + QLatin1Char('=') + quoted(text) + QStringLiteral("\r\n");
            } else if (value.type == REG_DWORD && value.data.size() == 4) {
                const auto b = [&](int i) {
                    // The step through unsigned char keeps a byte such as FF from becoming a
                    // negative number that would fill the higher bits.
                    return static_cast<uint32_t>(static_cast<unsigned char>(value.data[i]));
                };
                // Undoes the split made in parseValueData: the bytes 02 01 00 00 give 00000102. A
                // REG_DWORD of another length does not get here and is written as hex(4).
                const uint32_t number = b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
                out += name + QStringLiteral("=dword:%1\r\n").arg(number, 8, 16, QLatin1Char('0'));
            } else if (value.type == REG_BINARY) {
                appendHex(out, name + QStringLiteral("=hex:"), value.data);
            } else {
                // The type is written as a hex number, as parseValueData expects it; REG_MULTI_SZ
                // gives hex(7).
                appendHex(out, name + QStringLiteral("=hex(%1):").arg(value.type, 0, 16), value.data);
            }
        }
        // Unread lines follow the values of the key because they may hold a key line that cannot
        // be read. On the next parse such a line sets aside what comes after it, up to the next
        // good key line, and values placed below it would be lost to the key.
        for (const QString& line : key.unreadLines)
            out += line + QStringLiteral("\r\n");
        out += QStringLiteral("\r\n");
    }
    return out.toUtf8();
}
