/*
 * Gives the statistics log its view of the settings: the log file, the tracker files and the
 * outcome counters. Tracker files are read from the store at each call, while counters are raised
 * in the record and then saved.
 */
#include "SettingsStatLog.h"

#include "SettingsKey.h"

#include <cstdio>
#include <cstring>
#include <limits>

QString SettingsStatLog::logFileSetting() const
{
    return m_context.settings.LogFile;
}

std::optional<std::vector<QString>> SettingsStatLog::trackerFiles()
{
    RegistryStore& reg = m_context.registry;
    // OpenKey rather than OpenSettingsKey, so that a read never creates the key. No key gives
    // nullopt, whereas an existing key without entries gives 32 empty texts.
    const RegistryHandle key = reg.OpenKey(HKEY_CURRENT_USER, kSettingsKey);
    if (key == 0)
        return std::nullopt;
    std::vector<QString> files;
    files.reserve(32);
    for (int n = 1; n <= 32; ++n)
        files.push_back(reg.ReadString(key, QStringLiteral("TrackerFile") + QString::number(n), QString()));
    reg.CloseKey(key);
    return files;
}

void SettingsStatLog::countOutcome(const char* counterName)
{
    Settings& s = m_context.settings;
    const struct
    {
        const char* name;
        int32_t* counter;
    } counters[] = {
        {"StatFinished", &s.StatFinished},         {"StatCancelled", &s.StatCancelled},
        {"StatDelay1Minute", &s.StatDelay1Minute}, {"StatDelay5Minute", &s.StatDelay5Minute},
        {"StatNoAction", &s.StatNoAction},
    };
    for (const auto& c : counters) {
        if (counterName && std::strcmp(counterName, c.name) == 0) {
            // At 2147483647 the counter stays put, since signed overflow is undefined; the
            // counters are still saved.
            if (*c.counter < std::numeric_limits<int32_t>::max())
                ++*c.counter;
            SaveStatCounters(m_context);
            return;
        }
    }
    std::fprintf(stderr, "kelvara: unknown outcome counter \"%s\" was not counted\n",
                 counterName ? counterName : "(none)");
}
