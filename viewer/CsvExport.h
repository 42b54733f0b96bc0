#pragma once

#include "ActionNames.h"
#include "DateRange.h"
#include "NameFilter.h"
#include "StatRecord.h"

#include <QByteArray>
#include <QString>

class QIODevice;

// One line of the export: date, time, action code in decimal, action name,
// user and computer without their surrounding blanks, separated by single
// commas and ended by CR LF. Nothing is quoted: a name with a comma is
// written as it is. The text is Windows-1252: the names are the bytes of
// the record and of the language file.
QByteArray CsvLine(const StatRecord& record, const ActionNameBytes& names);

enum class ExportStatus
{
    Exported,
    StatFileUnreadable,   // the statistics file could not be opened
    ExportFileUnwritable, // the export file could not be created
    ExportIsStatFile,     // the export file named is the statistics file itself
    ReadFailed,           // reading the statistics file failed part way
    WriteFailed,          // writing the export failed part way
};

struct ExportResult
{
    ExportStatus status = ExportStatus::Exported;
    QString error; // what the system said, for anything but Exported
    qint64 lines = 0;
};

// Writes one line per record of the statistics device that the report lists
// for the range (KeepsRecord) and the name filter, in file order;
// recordCount records are read from the device's start.
ExportResult ExportStatRecords(QIODevice& statistics, int recordCount, QIODevice& out, const DateRange& range,
                               const ActionNameBytes& names, const NameFilter& filter = {});

// Exports the statistics file at statPath to exportPath. The export file
// is written aside and put in place only when complete, so a failure leaves
// no partial file and an existing file of that name untouched; it replaces
// what is at exportPath without following a link, and refuses a link of
// another user or anything but a regular file there. Failures carry the
// system's reason (a full disk says so). With
// createMissing, a missing statistics file is created empty (and gives an
// empty export). An export file that is the statistics file itself is
// refused: writing it would replace the records with their export. The
// lines go to the disk past the page cache where the file system allows it:
// a large export neither waits to be copied into memory nor pushes other
// files out of it.
ExportResult ExportReport(const QString& statPath, const QString& exportPath, const DateRange& range,
                          const ActionNameBytes& names, bool createMissing, const NameFilter& filter = {});
