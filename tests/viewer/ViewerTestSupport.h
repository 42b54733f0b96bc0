#pragma once

#include "StatRecord.h"
#include "ViewerLanguage.h"
#include "qpro32.h"

#include <QByteArray>
#include <QHash>
#include <QWidget>

#include <memory>
#include <vector>

// A record with the given fields, names padded with blanks.
inline StatRecord MakeRecord(int day, int seconds, int action, const QByteArray& user = "ann",
                             const QByteArray& computer = "PC1")
{
    StatRecord r;
    r.Day = static_cast<int16_t>(day);
    r.Seconds = seconds;
    r.Action = static_cast<int16_t>(action);
    r.UserName = PadName(user);
    r.ComputerName = PadName(computer);
    return r;
}

// The bytes of a statistics file holding the records in order.
inline QByteArray StatFileBytes(const std::vector<StatRecord>& records)
{
    QByteArray bytes;
    for (const StatRecord& r : records)
        bytes += EncodeStatRecord(r);
    return bytes;
}

inline int Day(const char* isoDate)
{
    return Date2Num(QByteArray(isoDate));
}

// English texts like those of TALLY.LNG, and a record of the windows the
// texts were applied to.
struct FakeLanguage
{
    QHash<QByteArray, QString> texts = {
        {"na", QStringLiteral("N/A")},
        {"stretchnow", QStringLiteral("Stretch Now")},
        {"stretchinone", QStringLiteral("Stretch In One")},
        {"stretchinfive", QStringLiteral("Stretch In Five")},
        {"cancelstretch", QStringLiteral("Cancel Stretch")},
        {"timedout", QStringLiteral("Timed Out")},
        {"norestriction", QStringLiteral("All dates")},
        {"from", QStringLiteral("From")},
        {"to", QStringLiteral("To")},
        {"filteropen", QStringLiteral("Statistics Files (*.stt)|*.stt|All Files (*.*)|*.*")},
        {"filtersave", QStringLiteral("Comma Delimited (*.csv)|*.csv")},
        {"tracker", QStringLiteral("Tracker")},
        {"error", QStringLiteral("Error")},
        {"fileexport", QStringLiteral("File Export")},
        {"fileexported", QStringLiteral("The file has been exported.")},
    };
    std::shared_ptr<std::vector<QString>> appliedTo = std::make_shared<std::vector<QString>>();

    ViewerLanguage language() const
    {
        ViewerLanguage language;
        const auto table = texts;
        language.text = [table](const char* key) { return table.value(QByteArray(key).toLower()); };
        language.apply = [applied = appliedTo](QWidget* window) { applied->push_back(window->objectName()); };
        return language;
    }
};
