#pragma once

#include <QString>

// The file of a desktop sound named as the program names its alerts
// ("Asterisk", "Exclamation", "Hand", "Question", "SystemDefault", also with
// the prefix "System"), taken from the freedesktop sound theme in the data
// folders ($XDG_DATA_HOME, $XDG_DATA_DIRS). Empty when the name is none of
// these or no such file is installed.
QString DesktopSoundFile(const QString& name);
