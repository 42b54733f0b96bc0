#include "StatLog.h"

#include "AppendStatRecord.h"
#include "FillUserAndComputer.h"
#include "ProgramFolder.h"
#include "StatActions.h"
#include "qpro32.h"

#include <QFile>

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

QString StatLog::PrimaryPath() const
{
    const QString setting = m_environment.logFileSetting().trimmed();
    if (CSNull(setting))
        return InFolder(m_programFolder, QStringLiteral("KELVARA.STT"));
    return setting;
}

void StatLog::LogAction(int16_t action)
{
    const StatRecord record = MakeRecord(action);
    appendTo(PrimaryPath(), record);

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
