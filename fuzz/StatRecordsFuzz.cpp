// Statistics records taken from any bytes, and their export.

#include "ActionNames.h"
#include "CsvExport.h"
#include "FuzzTargets.h"
#include "StatRecord.h"

#include <QBuffer>
#include <QByteArray>

int FuzzStatRecords(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The division drops a trailing piece shorter than a record, so raw never points at a partial
    // one.
    const int count = static_cast<int>(bytes.size() / StatRecord::kSize);
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const char* raw = bytes.constData() + static_cast<qsizetype>(i) * StatRecord::kSize;
        const StatRecord record = DecodeStatRecord(raw);
        // The explicit length keeps zero bytes inside the record in the comparison.
        FuzzCheck(EncodeStatRecord(record) == QByteArray(raw, StatRecord::kSize),
                  "a record reads and writes back byte for byte");
        // Counts with the same default DateRange that the export gets below; the two must match
        // for the line count to agree.
        kept += KeepsRecord(DateRange{}, record.Day) ? 1 : 0;
    }

    ActionNameBytes names;
    names.fill(QByteArray("name"));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    QByteArray exported;
    QBuffer out(&exported);
    out.open(QIODevice::WriteOnly);
    const ExportResult result = ExportStatRecords(in, count, out, DateRange{}, names);
    FuzzCheck(result.status == ExportStatus::Exported, "records in memory always export");
    FuzzCheck(result.lines == kept, "one line for each record the report keeps");
    // With no record kept the output must be empty, so the export may not write a heading line of
    // its own.
    FuzzCheck(kept == 0 ? exported.isEmpty() : exported.endsWith("\r\n"), "the export ends with a line end");
    return 0;
}
