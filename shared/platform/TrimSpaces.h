#pragma once

#include <QByteArray>
#include <QString>

// The text without leading and trailing spaces (only spaces: tabs and
// other blanks stay, as the system's own trimming of fixed-width fields
// and stored names leaves them).
QString TrimSpaces(const QString& text);
QByteArray TrimSpaces(const QByteArray& text);
