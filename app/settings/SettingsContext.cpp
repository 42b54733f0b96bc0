/*
 * Builds the defaults file's path, adding no separator between folder and name.
 */
#include "SettingsContext.h"

#include "Profile.h"

QString DefaultIniPath()
{
    return WindowsDirectory() + QStringLiteral("Kelvara.INI");
}
