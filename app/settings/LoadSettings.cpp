/*
 * Chooses the source of the settings: the registry when the settings key exists, otherwise the
 * defaults file, whose values are then saved. Both ways end with a copy of the tracker file names
 * into the registry, which is made once.
 */
#include "Profile.h"
#include "SettingsKey.h"
#include "SettingsPersistence.h"

namespace {

QString numbered(const char* name, int n)
{
    return QLatin1String(name) + QString::number(n);
}

} // namespace

void MoveTrackerFiles(SettingsContext& context, const ProfileReader& defaults)
{
    RegistryStore& reg = context.registry;
    const RegistryHandle key = reg.OpenKey(HKEY_CURRENT_USER, kSettingsKey);
    if (key == 0)
        return;
    if (reg.ReadFlag(key, QStringLiteral("IsTrackerInRegistry"), false)) {
        reg.CloseKey(key);
        return;
    }
    for (int n = 1; n <= 32; ++n) {
        const QString file = defaults.string(QStringLiteral("Tracker"), numbered("File", n), QString(), 256);
        if (!file.isEmpty())
            reg.WriteString(key, numbered("TrackerFile", n), file);
    }
    // Set after the copy. From then on the check above returns early, so later edits of the names
    // in the defaults file are not taken over.
    reg.WriteFlag(key, QStringLiteral("IsTrackerInRegistry"), true);
    reg.CloseKey(key);
}

void LoadSettings(SettingsContext& context, StretchNumbers stretchNumbers)
{
    LoadSettings(context, stretchNumbers, ProfileReader(context.settings.IniPath));
}

void LoadSettings(SettingsContext& context, StretchNumbers stretchNumbers, const ProfileReader& defaults)
{
    if (context.registry.KeyExists(HKEY_CURRENT_USER, kSettingsKey)) {
        LoadRegistrySettings(context, stretchNumbers);
    } else {
        LoadIniDefaults(context, stretchNumbers, defaults);
        context.settings.AskOptions = true;
        context.settings.AskQuit = true;
        SaveSettings(context);
    }
    // Comes after the branch because without a settings key the move returns at once.
    MoveTrackerFiles(context, defaults);
}
