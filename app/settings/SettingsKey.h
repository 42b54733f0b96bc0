#pragma once

#include "RegistryStore.h"
#include "SettingsContext.h"

#include <QString>

// The key under HKEY_CURRENT_USER that holds every value of kelvara.
inline const QString kSettingsKey = QStringLiteral("Software\\Veltrix\\Kelvara");

// The settings key opened, or created when it does not exist; 0 when
// neither works. The caller closes the handle.
RegistryHandle OpenSettingsKey(RegistryStore& registry);

// Each writes its values alone into the settings key; nothing happens when
// the key cannot be opened or created, and failures are ignored.
void SaveAskOptions(SettingsContext& context);   // the flag "AskOptions"
void SaveAskQuit(SettingsContext& context);      // the flag "AskQuit"
void SaveStatCounters(SettingsContext& context); // the five outcome counters
