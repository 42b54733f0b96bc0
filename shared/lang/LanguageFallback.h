#pragma once

#include <QByteArray>

// A translated language-file body completed from the default one: the
// translated lines as they stand, followed by every line of the default
// body that the translation does not give. A line is identified by its
// key and control (in the loader's sense: blanks and case ignored) and by
// whether it is a tooltip line, so a translation that gives a control's
// caption but not its tooltip still gets the default tooltip, and a
// message the translation lacks shows its default text instead of nothing.
// Lines of the default body that the loader ignores are left out.
QByteArray WithFallbackLines(const QByteArray& translatedBody, const QByteArray& defaultBody);
