#include "LanguageFallback.h"

#include <QByteArrayView>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {

std::vector<QByteArrayView> bodyLines(const QByteArray& body)
{
    // Lines end at CR LF, a lone CR or a lone LF; text after the last line
    // end is not part of the body.
    std::vector<QByteArrayView> lines;
    const qsizetype size = body.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = body[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.push_back(QByteArrayView(body).sliced(start, i - start));
        if (c == '\r' && i + 1 < size && body[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    return lines;
}

// As the loader reads keys: surrounding spaces and case do not count.
QByteArray trimmedLower(QByteArrayView part)
{
    qsizetype begin = 0;
    qsizetype end = part.size();
    while (begin < end && part[begin] == ' ')
        ++begin;
    while (end > begin && part[end - 1] == ' ')
        --end;
    return part.sliced(begin, end - begin).toByteArray().toLower();
}

// What a line sets: "form,control" for a text line, with "|tooltip" added
// for a tooltip line; empty for a line the loader ignores.
QByteArray lineIdentity(QByteArrayView line)
{
    const qsizetype first = line.indexOf(',');
    if (first < 0)
        return {};
    const qsizetype second = line.sliced(first + 1).indexOf(',');
    if (second < 0)
        return {};
    const QByteArray form = trimmedLower(line.first(first));
    QByteArray control = trimmedLower(line.sliced(first + 1, second));
    const qsizetype tip = control.indexOf(".tooltip");
    if (tip >= 0)
        return form + ',' + control.left(tip) + "|tooltip";
    return form + ',' + control;
}

} // namespace

QByteArray WithFallbackLines(const QByteArray& translatedBody, const QByteArray& defaultBody)
{
    QSet<QByteArray> given;
    for (QByteArrayView line : bodyLines(translatedBody))
        given.insert(lineIdentity(line));

    // Text after the translation's last line end is not read, and must not
    // run into the first line added.
    const qsizetype lastEnd = std::max(translatedBody.lastIndexOf('\n'), translatedBody.lastIndexOf('\r'));
    QByteArray merged = translatedBody.left(lastEnd + 1);
    for (QByteArrayView line : bodyLines(defaultBody)) {
        const QByteArray identity = lineIdentity(line);
        if (identity.isEmpty() || given.contains(identity))
            continue;
        merged += line;
        merged += "\r\n";
    }
    return merged;
}
