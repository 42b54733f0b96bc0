#pragma once

#include "RegistryStore.h"
#include "Settings.h"

#include <QString>

// What loading and saving the settings work on: the one settings record,
// the registry that keeps it, and the folder of the kelvara program (where
// KELVARA.DAT, the hint pictures and the default music and bird-song
// folders are). The defaults file is the record's IniPath.
struct SettingsContext
{
    Settings& settings;
    RegistryStore& registry;
    QString programFolder;
};

// The full path of the defaults file: WindowsDirectory() and "Kelvara.INI".
QString DefaultIniPath();
