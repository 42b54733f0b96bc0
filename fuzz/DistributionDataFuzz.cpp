// A distribution data file read and applied to a fresh settings record.

#include "DistributionData.h"
#include "FuzzTargets.h"
#include "RegistryStore.h"
#include "Settings.h"
#include "SettingsContext.h"

#include <QByteArray>

// The interval and first display time are checked after ApplyDistributionData, since they are
// promises about the settings it leaves, not about the records as read.
int FuzzDistributionData(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Settings settings;
    // Gives the comparison with MinimumInterval below a known starting point.
    settings.Interval = 30;
    const int count = ReadDistributionRecords(bytes, settings);
    FuzzCheck(count >= 0 && count <= kMaxDistributionRecords, "at most 64 records");
    // Runs after the count has been checked, because that count is the index limit into
    // StretchInfo here and in the last loop.
    for (int k = 0; k < count; ++k)
        FuzzCheck(settings.StretchInfo[k].size() == kStretchInfoRecordSize, "each record has 64 bytes");
    RegistryStore unused(QString{});
    SettingsContext context{settings, unused, QString{}};
    ApplyDistributionData(context, count);
    FuzzCheck(settings.Interval >= settings.MinimumInterval, "the interval is never below the minimum");
    FuzzCheck(settings.ImageSeconds[0] != 0, "the first display time is never 0");
    // What the settings key caches reads back as the record.
    for (int k = 0; k < count; ++k)
        FuzzCheck(UnscrambledStretchInfo(ScrambledStretchInfo(settings.StretchInfo[k])) ==
                      settings.StretchInfo[k],
                  "a cached record reads back");
    return 0;
}
