#pragma once

#include <QIcon>
#include <QString>

// The suite's icon, kelvara.png of the program folder, for every window of
// both programs and for the tray; a standard icon of the style when the file
// is missing, so the tray never shows an empty square.
QIcon KelvaraIcon(const QString& programFolder);
