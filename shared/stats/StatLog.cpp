#include "StatLog.h"

#include "AppendStatRecord.h"
#include "FillUserAndComputer.h"
#include "ProgramFolder.h"
#include "StatActions.h"
#include "StatFileLocation.h"
#include "qpro32.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

StatLog::StatLog(const Clock& clock, QString programFolder, StatLogEnvironment& environment)
    : m_clock(clock), m_programFolder(std::move(programFolder)), m_environment(environment)
{
}

StatRecord StatLog::MakeRecord(int16_t action) const
{
    StatRecord record;
    record.Day = static_cast<int16_t>(Today(m_clock));
    record.Seconds = SecondsOfDay(m_clock);
    record.Action = action;
    FillUserAndComputer(record);
    return record;
}

// Without a setting, the file lives in the program folder, or in the user's
// data folder when the program folder is not writable (an installed suite).
QString StatLog::PrimaryPath() const
{
    const QString setting = m_environment.logFileSetting().trimmed();
    if (CSNull(setting))
        return DefaultStatFilePath(m_programFolder);
    return setting;
}

void StatLog::LogAction(int16_t action)
{
    const StatRecord record = MakeRecord(action);
    const QString primary = PrimaryPath();
    // The user's data folder of an installed suite may not exist yet; a
    // folder named in the settings is the user's to make.
    if (CSNull(m_environment.logFileSetting().trimmed()))
        QDir().mkpath(QFileInfo(primary).absolutePath());
    appendTo(primary, record);

    // Without the settings key there are neither copies nor counters.
    const std::optional<std::vector<QString>> trackerFiles = m_environment.trackerFiles();
    if (!trackerFiles)
        return;
    const size_t count = std::min<size_t>(trackerFiles->size(), kTrackerFileCount);
    for (size_t n = 0; n < count; ++n) {
        const QString path = trackerFiles->at(n).trimmed();
        if (!CSNull(path))
            appendTo(path, record);
    }
    m_environment.countOutcome(StatCounterName(action));
}

void StatLog::appendTo(const QString& path, const StatRecord& record)
{
    QString reason;
    if (AppendStatRecord(path, record, &reason))
        return;
    if (m_appendFailure)
        m_appendFailure(path, reason);
    if (m_reportedPaths.contains(path))
        return;
    m_reportedPaths.insert(path);
    std::fprintf(stderr, "kelvara: cannot append to the statistics file %s: %s\n",
                 QFile::encodeName(path).constData(), qPrintable(reason));
}
