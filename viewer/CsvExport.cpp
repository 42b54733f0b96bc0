#include "CsvExport.h"

#include "RecordTexts.h"
#include "ReplacementFile.h"
#include "StatFileReading.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <charconv>
#include <string>

namespace {

// Appends export lines for raw records.
class LineWriter
{
public:
    explicit LineWriter(const ActionNameBytes& names) : m_names(names) {}

    void append(std::string& out, const char* record)
    {
        const int action = RecordAction(record);
        char code[8];
        const auto end = std::to_chars(code, code + sizeof code, action).ptr;
        const TrimmedBytes user = TrimmedField(record + 8, StatRecord::kNameSize);
        const TrimmedBytes computer = TrimmedField(record + 136, StatRecord::kNameSize);

        const QByteArray& date = m_texts.date(RecordDay(record));
        const QByteArray& time = m_texts.time(RecordSeconds(record));
        const QByteArray& name = m_names[static_cast<size_t>(ActionNameIndex(action))];
        out.append(date.constData(), static_cast<size_t>(date.size()));
        out += ',';
        out.append(time.constData(), static_cast<size_t>(time.size()));
        out += ',';
        out.append(code, static_cast<size_t>(end - code));
        out += ',';
        out.append(name.constData(), static_cast<size_t>(name.size()));
        out += ',';
        out.append(user.data, static_cast<size_t>(user.size));
        out += ',';
        out.append(computer.data, static_cast<size_t>(computer.size));
        out += "\r\n";
    }

private:
    const ActionNameBytes& m_names;
    RecordTexts m_texts;
};

} // namespace

QByteArray CsvLine(const StatRecord& record, const ActionNameBytes& names)
{
    std::string line;
    LineWriter(names).append(line, EncodeStatRecord(record).constData());
    return QByteArray(line.data(), static_cast<qsizetype>(line.size()));
}

ExportResult ExportStatRecords(QIODevice& statistics, int recordCount, QIODevice& out, const DateRange& range,
                               const ActionNameBytes& names)
{
    constexpr size_t kFlushSize = 1 << 20;
    ExportResult result;
    LineWriter writer(names);
    std::string buffer;
    buffer.reserve(kFlushSize + 4096);
    const auto flush = [&] {
        const qint64 size = static_cast<qint64>(buffer.size());
        if (out.write(buffer.data(), size) != size) {
            result.status = ExportStatus::WriteFailed;
            result.error = out.errorString();
            return false;
        }
        buffer.clear();
        return true;
    };

    const bool complete = ReadRecordBlocks(statistics, recordCount, [&](const char* data, int, int count) {
        for (int i = 0; i < count; ++i) {
            const char* record = data + static_cast<qsizetype>(i) * StatRecord::kSize;
            if (!KeepsRecord(range, RecordDay(record)))
                continue;
            writer.append(buffer, record);
            ++result.lines;
        }
        return buffer.size() < kFlushSize || flush();
    });
    if (result.status != ExportStatus::Exported)
        return result;
    if (!complete) {
        result.status = ExportStatus::ReadFailed;
        result.error = statistics.errorString();
        return result;
    }
    flush();
    return result;
}

ExportResult ExportReport(const QString& statPath, const QString& exportPath, const DateRange& range,
                          const ActionNameBytes& names, bool createMissing)
{
    ExportResult result;
    QFile statistics;
    if (!OpenStatFile(statistics, statPath, createMissing, &result.error)) {
        result.status = ExportStatus::StatFileUnreadable;
        return result;
    }
    const QString statFile = QFileInfo(statPath).canonicalFilePath();
    if (!statFile.isEmpty() && statFile == QFileInfo(exportPath).canonicalFilePath()) {
        result.status = ExportStatus::ExportIsStatFile;
        result.error = QStringLiteral("%1 is the statistics file being exported").arg(exportPath);
        return result;
    }
    ReplacementFile out(exportPath);
    if (!out.open()) {
        result.status = ExportStatus::ExportFileUnwritable;
        result.error = out.errorString();
        return result;
    }
    result = ExportStatRecords(statistics, StatRecordCount(statistics.size()), out.device(), range, names);
    if (result.status != ExportStatus::Exported) {
        out.cancel();
        return result;
    }
    if (!out.commit()) {
        result.status = ExportStatus::WriteFailed;
        result.error = out.errorString();
    }
    return result;
}
