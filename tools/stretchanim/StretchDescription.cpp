/*
 * Reads the text of a stretch description into a StretchDescription, stopping at the first error.
 * The text is first cut into logical lines, and each is then handled as an attribute, a pose or
 * the closing return. Order matters: attributes come before the first pose, and no pose may follow
 * the return. Each pose builds on the one stored before it, and rules that span several lines are
 * checked once all lines are read.
 */
#include "StretchDescription.h"

#include <QList>

namespace {

// A joined line keeps the number of its first physical line, which is the one messages report.
struct Line
{
    int number = 0;
    QByteArray text;
};

// Joins indented continuation lines to the line above and drops comments
// and blank lines.
QList<Line> logicalLines(const QByteArray& text)
{
    QList<Line> lines;
    int number = 0;
    for (const QByteArray& raw : text.split('\n')) {
        // Counted before blank lines and comments are skipped, so numbers match the file.
        ++number;
        QByteArray line = raw;
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArray trimmed = line.trimmed();
        // Only a "#" that opens a line starts a comment; later in a line it is part of the text. A
        // comment or blank line between a value and its continuation does not end the value.
        if (trimmed.isEmpty() || trimmed.startsWith('#'))
            continue;
        // Tested on the untrimmed line, as trimming removes the indent. An indented line with
        // nothing above it starts a line of its own.
        const bool continuation = line.startsWith(' ') || line.startsWith('\t');
        if (continuation && !lines.isEmpty())
            lines.last().text += ' ' + trimmed;
        else
            lines.append({number, trimmed});
    }
    return lines;
}

// The target is overwritten with 0 on failure, so callers must go by the returned flag.
bool parseNumber(const QByteArray& text, double* value)
{
    bool ok = false;
    *value = text.trimmed().toDouble(&ok);
    return ok;
}

// Rejects fractions: "15" is read, "1.5" fails.
bool parseWhole(const QByteArray& text, int* value)
{
    bool ok = false;
    *value = text.trimmed().toInt(&ok);
    return ok;
}

std::optional<Prop> parseProp(const QByteArray& value)
{
    // Simplifying first collapses runs of spaces, which would otherwise split into empty parts.
    // "30 -10 90" gives x 30, z -10 and yaw 90.
    const QList<QByteArray> parts = value.simplified().split(' ');
    if (parts.size() != 3)
        return std::nullopt;
    Prop prop;
    if (!parseNumber(parts[0], &prop.x) || !parseNumber(parts[1], &prop.z) ||
        !parseNumber(parts[2], &prop.yaw))
        return std::nullopt;
    return prop;
}

// Good for one run: the result and the two order flags build up from line to line and are not
// reset.
class Parser
{
public:
    std::optional<StretchDescription> run(const QByteArray& text, QString* error)
    {
        for (const Line& line : logicalLines(text)) {
            m_line = line.number;
            // Anything that begins with "return" goes to parseReturn, which then insists on the
            // exact word. Lines that match neither keyword are taken as attributes.
            const bool ok = line.text.startsWith("pose ") || line.text == "pose" ? parsePose(line.text)
                            : line.text.startsWith("return")                     ? parseReturn(line.text)
                                                                                 : parseAttribute(line.text);
            if (!ok) {
                *error = QStringLiteral("line %1: %2").arg(m_line).arg(m_error);
                return std::nullopt;
            }
        }
        // These messages carry no line number because they concern the description as a whole.
        if (!checkComplete()) {
            *error = m_error;
            return std::nullopt;
        }
        return m_result;
    }

private:
    // Returns false so that a check can store its message and leave in one statement.
    bool fail(const QString& message)
    {
        m_error = message;
        return false;
    }

    bool parseAttribute(const QByteArray& text)
    {
        // The first "=" splits the line, so a value may itself contain more of them.
        const int equals = text.indexOf('=');
        if (equals < 0)
            return fail(QStringLiteral("expected \"key = value\", \"pose\" or \"return\""));
        const QByteArray key = text.left(equals).trimmed();
        const QByteArray value = text.mid(equals + 1).trimmed();
        // The first pose starts from a rest pose chosen by "standing", so attributes must be
        // settled before any pose is read.
        if (m_poseSeen)
            return fail(QStringLiteral("\"%1\" comes after the movement").arg(QString::fromLatin1(key)));
        // Fields are written before their range is checked; a bad value ends the run and the
        // half-filled result is not returned. A repeated key replaces the earlier value.
        StretchDescription& d = m_result;
        bool ok = true;
        if (key == "title")
            d.title = value;
        else if (key == "instructions")
            d.instructions = value;
        else if (key == "duration")
            ok = parseWhole(value, &d.duration) && d.duration > 0;
        else if (key == "standing") {
            // Both words are checked so that a typo is reported instead of quietly meaning seated.
            ok = value == "yes" || value == "no";
            d.standing = value == "yes";
        } else if (key == "pause1")
            ok = parseWhole(value, &d.pause1) && d.pause1 >= 0;
        else if (key == "pause2")
            ok = parseWhole(value, &d.pause2) && d.pause2 >= 0;
        else if (key == "pause-seconds")
            ok = parseWhole(value, &d.pauseSeconds) && d.pauseSeconds >= 0;
        else if (key == "view")
            ok = parseNumber(value, &d.view);
        else if (key == "zoom")
            ok = parseNumber(value, &d.zoom) && d.zoom > 0.2 && d.zoom < 5;
        else if (key == "fps")
            ok = parseWhole(value, &d.fps) && d.fps >= 5 && d.fps <= 30;
        else if (key == "focus") {
            if (value == "body")
                d.focus = Focus::Body;
            else if (value == "upper")
                d.focus = Focus::Upper;
            else if (value == "head")
                d.focus = Focus::Head;
            else
                ok = false;
        } else if (key == "chair" || key == "desk") {
            const auto prop = parseProp(value);
            ok = prop.has_value();
            (key == "chair" ? d.chair : d.desk) = prop;
        } else
            return fail(QStringLiteral("unknown key \"%1\"").arg(QString::fromLatin1(key)));
        if (!ok)
            return fail(QStringLiteral("bad value for \"%1\": \"%2\"")
                            .arg(QString::fromLatin1(key), QString::fromLatin1(value)));
        return true;
    }

    bool parsePose(const QByteArray& text)
    {
        if (m_returnSeen)
            return fail(QStringLiteral("pose after \"return\""));
        const QList<QByteArray> words = text.simplified().split(' ');
        KeyPose key;
        key.line = m_line;
        // Starting from a copy of the previous pose is what lets a line name only the joints that
        // change.
        key.pose = m_result.poses.empty() ? RestPose(m_result.standing) : m_result.poses.back().pose;
        // The word count is tested first, which keeps words[1] and words[2] in range.
        if (words.size() < 3 || !parseNumber(words[1], &key.moveSeconds) ||
            !parseNumber(words[2], &key.holdSeconds))
            return fail(QStringLiteral("expected \"pose MOVE HOLD ...\" with times in seconds"));
        if (key.moveSeconds < 0 || key.holdSeconds < 0)
            return fail(QStringLiteral("negative time"));
        // The time to reach the first pose is given by "return", since the clip loops back to it.
        if (m_result.poses.empty() && key.moveSeconds != 0)
            return fail(QStringLiteral("the first pose is where the clip starts: its move time must be 0"));
        if (!m_result.poses.empty() && key.moveSeconds <= 0)
            return fail(QStringLiteral("a pose needs a move time above 0"));
        // Words apply from left to right and the later one wins: "arm.up=90 arm.L.up=45" leaves
        // the left arm at 45 and the right at 90, while the reverse order sets both to 90.
        for (qsizetype i = 3; i < words.size(); ++i) {
            const QByteArray& word = words[i];
            if (word == "pause") {
                key.pause = true;
                continue;
            }
            if (word == "preview") {
                key.preview = true;
                continue;
            }
            const int equals = word.indexOf('=');
            double value = 0;
            // A word without "=" or with nothing before it names no joint and fails here. Spaces
            // around "=" fail too, as they split the setting into separate words.
            const auto joints = equals > 0 ? JointsByName(word.left(equals)) : std::nullopt;
            if (!joints)
                return fail(QStringLiteral("unknown joint in \"%1\"").arg(QString::fromLatin1(word)));
            if (!parseNumber(word.mid(equals + 1), &value))
                return fail(QStringLiteral("bad number in \"%1\"").arg(QString::fromLatin1(word)));
            // The second slot is empty when the name meant a single joint.
            for (const auto& joint : *joints) {
                if (joint)
                    key.pose[*joint] = value;
            }
        }
        // From here on parseAttribute refuses further attributes.
        m_poseSeen = true;
        m_result.poses.push_back(key);
        return true;
    }

    bool parseReturn(const QByteArray& text)
    {
        const QList<QByteArray> words = text.simplified().split(' ');
        // With a single pose there would be no movement to return from.
        if (m_result.poses.size() < 2)
            return fail(QStringLiteral("\"return\" needs at least two poses before it"));
        if (m_returnSeen)
            return fail(QStringLiteral("a second \"return\""));
        if (words.size() != 2 || words[0] != "return" || !parseNumber(words[1], &m_result.returnSeconds) ||
            m_result.returnSeconds <= 0)
            return fail(QStringLiteral("expected \"return MOVE\" with a time above 0"));
        m_returnSeen = true;
        return true;
    }

    bool checkComplete()
    {
        const StretchDescription& d = m_result;
        if (d.title.isEmpty())
            return fail(QStringLiteral("no title"));
        if (d.title.size() > 64)
            return fail(QStringLiteral("the title is longer than 64 characters"));
        if (d.instructions.isEmpty())
            return fail(QStringLiteral("no instructions"));
        if (d.instructions.size() > 1007)
            return fail(QStringLiteral("the instructions are longer than 1007 characters"));
        // The parser refuses 0 as a value, so 0 here means that the key was not given.
        if (d.duration <= 0)
            return fail(QStringLiteral("no duration"));
        if (!m_returnSeen)
            return fail(QStringLiteral("the movement does not end with \"return\""));
        // Either both sides are set or neither: pause1 = 30 without pause-seconds fails, and so
        // does pause-seconds without a pause frame.
        if ((d.pause1 > 0 || d.pause2 > 0) != (d.pauseSeconds > 0))
            return fail(QStringLiteral("pause frames and pause-seconds go together"));
        // Equal frames are refused as well; pause2 = 0 means no second pause and passes.
        if (d.pause2 > 0 && d.pause2 <= d.pause1)
            return fail(QStringLiteral("pause2 must come after pause1"));
        return true;
    }

    StretchDescription m_result;
    bool m_poseSeen = false;
    bool m_returnSeen = false;
    // Set before each line is parsed; used in messages and copied into every key pose.
    int m_line = 0;
    QString m_error;
};

} // namespace

std::optional<StretchDescription> ParseStretchDescription(const QByteArray& text, QString* error)
{
    // A fresh parser for each call keeps descriptions apart. The error string is written only on
    // failure and must not be null.
    return Parser().run(text, error);
}
