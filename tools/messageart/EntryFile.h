#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// One entry of a content list: "[id]" on a line of its own, then
// "key = value" lines; an indented line continues the value above it.
struct ContentEntry
{
    QByteArray id;
    QMap<QByteArray, QString> values;
    int line = 0; // where the entry begins, for messages
};

// Reads a UTF-8 list of entries. "#" at the start of a line makes a comment;
// ids and keys are made of small letters, digits and "-". An id or a key
// given twice, a key outside an entry, or any other line is an error: the
// result is empty and error names the line.
std::optional<QList<ContentEntry>> ParseContentEntries(const QByteArray& text, QString* error);

// The entry with the id, or null.
const ContentEntry* FindEntry(const QList<ContentEntry>& entries, const QByteArray& id);
