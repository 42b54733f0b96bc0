#pragma once

#include "Clock.h"
#include "StatLogEnvironment.h"
#include "StatRecord.h"

#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>

// Records break outcomes: appends one record per outcome to the primary
// statistics file and to every further copy the settings name, and counts
// the outcome. One instance lives for the whole run of the program; it
// remembers which destinations it has already reported as unusable, so
// each is named on stderr once per run and not at every break.
class StatLog
{
public:
    // Only the "TrackerFile" values 1 to 32 name further copies.
    static constexpr int kTrackerFileCount = 32;

    StatLog(const Clock& clock, QString programFolder, StatLogEnvironment& environment);

    // Records one outcome (an action code of StatAction) with the current
    // date and time and the current user and computer names.
    void LogAction(int16_t action);

    // The record LogAction writes for an action at this moment.
    StatRecord MakeRecord(int16_t action) const;
    // Called with the path and the reason for every destination a record
    // could not be appended to.
    void setAppendFailureListener(std::function<void(const QString& path, const QString& reason)> listener)
    {
        m_appendFailure = std::move(listener);
    }

    // The primary statistics file: the LogFile setting without surrounding
    // blanks, or KELVARA.STT in the program folder when that is blank.
    QString PrimaryPath() const;

private:
    void appendTo(const QString& path, const StatRecord& record);

    const Clock& m_clock;
    QString m_programFolder;
    StatLogEnvironment& m_environment;
    QSet<QString> m_reportedPaths;
    std::function<void(const QString&, const QString&)> m_appendFailure;
};
