/*
 * Opens the settings key and saves small groups of values without writing the whole record. Each
 * save takes its own handle, writes from the record in memory and closes the handle again.
 */
#include "SettingsKey.h"

RegistryHandle OpenSettingsKey(RegistryStore& registry)
{
    // Handle 0 also stands for a store that cannot be read; CreateKey gives 0 for that as well, so
    // callers need to test only for 0.
    if (const RegistryHandle key = registry.OpenKey(HKEY_CURRENT_USER, kSettingsKey))
        return key;
    return registry.CreateKey(HKEY_CURRENT_USER, kSettingsKey);
}

namespace {

// Writes one flag alone under the settings key; any failure is ignored.
void saveFlag(SettingsContext& context, const QString& name, bool value)
{
    const RegistryHandle key = OpenSettingsKey(context.registry);
    if (key == 0)
        return;
    context.registry.WriteFlag(key, name, value);
    // The close is what brings the flag to the store file.
    context.registry.CloseKey(key);
}

} // namespace

void SaveAskOptions(SettingsContext& context)
{
    saveFlag(context, QStringLiteral("AskOptions"), context.settings.AskOptions);
}

void SaveAskQuit(SettingsContext& context)
{
    saveFlag(context, QStringLiteral("AskQuit"), context.settings.AskQuit);
}

void SaveStatCounters(SettingsContext& context)
{
    // All five counters share one handle, so the file is saved once, at the close.
    const RegistryHandle key = OpenSettingsKey(context.registry);
    if (key == 0)
        return;
    RegistryStore& reg = context.registry;
    const Settings& s = context.settings;
    reg.WriteNumber(key, QStringLiteral("StatFinished"), s.StatFinished);
    reg.WriteNumber(key, QStringLiteral("StatCancelled"), s.StatCancelled);
    reg.WriteNumber(key, QStringLiteral("StatDelay1Minute"), s.StatDelay1Minute);
    reg.WriteNumber(key, QStringLiteral("StatDelay5Minute"), s.StatDelay5Minute);
    reg.WriteNumber(key, QStringLiteral("StatNoAction"), s.StatNoAction);
    reg.CloseKey(key);
}
