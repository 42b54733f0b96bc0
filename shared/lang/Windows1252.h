#pragma once

#include <QByteArrayView>
#include <QString>

// Texts of the suite's data files (language files, statistics names) are
// Windows-1252 bytes; they become QString only where they are shown.
//
// Qt decodes Windows-1252 through ICU. A Qt built without ICU has no such
// codec; the table fallback then gives the same result: Latin-1 for every
// byte except 0x80-0x9F, which map as Windows-1252 does (the five bytes it
// leaves undefined keep their own value, as ICU does too).
QString FromWindows1252(QByteArrayView bytes);
// The table fallback itself, used when Qt has no Windows-1252 codec.
QString FromWindows1252Table(QByteArrayView bytes);
