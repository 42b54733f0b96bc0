#pragma once

#include "LangTable.h"
#include "LanguageFileFormat.h"
#include "StatRecord.h"
#include "TestFolders.h"
#include "qpro32.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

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

// The plain body of a language file like TALLY.LNG.
inline QByteArray TestLanguageBody()
{
    return "NA,,N/A\r\n"
           "StretchNow,,Stretch Now\r\n"
           "StretchInOne,,Stretch In One\r\n"
           "StretchInFive,,Stretch In Five\r\n"
           "CancelStretch,,Cancel Stretch\r\n"
           "TimedOut,,Timed Out\r\n"
           "NoRestriction,,All dates\r\n"
           "From,,From\r\n"
           "To,,To\r\n"
           "FilterOpen,,Statistics Files (*.stt)|*.stt|All Files (*.*)|*.*\r\n"
           "FilterSave,,Comma Delimited (*.csv)|*.csv\r\n"
           "Tracker,,Tracker\r\n"
           "Error,,Error\r\n"
           "FileExport,,File Export\r\n"
           "FileExported,,The file has been exported.\r\n"
           "frmMain,lblTimedOut,No answer\r\n"
           "frmMain,cmdClose.ToolTip,Leave the report\r\n"
           "frmHistory,lblTo,Until:\r\n";
}

inline LangTable TestLanguage(const QByteArray& body = TestLanguageBody())
{
    LangTable table;
    table.addLines(body);
    return table;
}

// Writes the language file TALLY.LNG with that plain body into a folder.
inline bool WriteTallyLanguage(const QString& folder, const QByteArray& body = TestLanguageBody())
{
    return WriteFileBytes(folder + QStringLiteral("/TALLY.LNG"), EncodeLanguageFile(body));
}

// A device that takes a number of bytes and then refuses, like a full disk.
class FullDiskDevice : public QIODevice
{
public:
    explicit FullDiskDevice(qint64 room) : m_room(room)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    QByteArray written;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (written.size() + size > m_room) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        written.append(data, size);
        return size;
    }

private:
    qint64 m_room;
};
