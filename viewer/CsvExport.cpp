#include "CsvExport.h"

#include "RecordTexts.h"
#include "RepeatedLineEnd.h"
#include "ReplacementFile.h"
#include "StatFileReading.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <future>
#include <vector>

namespace {

// Writes export lines for raw records into one buffer with plain copies;
// the buffer goes to the device in large blocks.
class LineWriter
{
public:
    static constexpr size_t kBlockSize = 4 << 20;

    explicit LineWriter(const ActionNameBytes& names) : m_ends(names) { m_buffer.resize(kBlockSize); }

    // Appends the line of a record; false when the buffer is too full for
    // it, which only a flush cures.
    bool append(const char* record)
    {
        const QByteArray& date = m_texts.date(RecordDay(record));
        const QByteArray& time = m_texts.time(RecordSeconds(record));
        const QByteArray& end = m_ends.of(record);
        const size_t dateSize = static_cast<size_t>(date.size());
        const size_t timeSize = static_cast<size_t>(time.size());
        const size_t endSize = static_cast<size_t>(end.size());
        const size_t size = dateSize + 1 + timeSize + endSize;
        if (m_used + size > m_buffer.size()) {
            if (m_used > 0)
                return false;
            m_buffer.resize(size); // one line longer than a block
        }
        char* p = m_buffer.data() + m_used;
        std::memcpy(p, date.constData(), dateSize);
        p += dateSize;
        *p++ = ',';
        std::memcpy(p, time.constData(), timeSize);
        p += timeSize;
        std::memcpy(p, end.constData(), endSize);
        m_used += size;
        return true;
    }

    const char* data() const { return m_buffer.data(); }
    size_t size() const { return m_used; }
    // Room for far less than a block is left.
    bool nearlyFull() const { return m_used + 4096 > m_buffer.size(); }
    // Hands the lines so far over in full, taking the other buffer to fill
    // next.
    void swapBuffer(std::vector<char>& other)
    {
        std::swap(m_buffer, other);
        if (m_buffer.size() < kBlockSize)
            m_buffer.resize(kBlockSize);
        m_used = 0;
    }

private:
    RecordTexts m_texts;
    RepeatedLineEnd m_ends;
    std::vector<char> m_buffer;
    size_t m_used = 0;
};

} // namespace

QByteArray CsvLine(const StatRecord& record, const ActionNameBytes& names)
{
    LineWriter writer(names);
    writer.append(EncodeStatRecord(record).constData());
    return QByteArray(writer.data(), static_cast<qsizetype>(writer.size()));
}

ExportResult ExportStatRecords(QIODevice& statistics, int recordCount, QIODevice& out, const DateRange& range,
                               const ActionNameBytes& names, const NameFilter& filter)
{
    NameMatcher matcher(filter);
    ExportResult result;
    LineWriter writer(names);
    // One block goes to the device on another thread while the next one is
    // filled: copying the lines into the file costs about as much as making
    // them.
    std::vector<char> written;
    std::future<bool> writing;
    const auto finishWrite = [&] {
        if (writing.valid() && !writing.get() && result.status == ExportStatus::Exported) {
            result.status = ExportStatus::WriteFailed;
            result.error = out.errorString();
        }
        return result.status == ExportStatus::Exported;
    };
    const auto flush = [&] {
        if (!finishWrite())
            return false;
        const qint64 size = static_cast<qint64>(writer.size());
        writer.swapBuffer(written);
        writing = std::async(std::launch::async,
                             [&out, &written, size] { return out.write(written.data(), size) == size; });
        return true;
    };

    const bool complete = ReadRecordBlocks(statistics, recordCount, [&](const char* data, int, int count) {
        for (int i = 0; i < count; ++i) {
            const char* record = data + static_cast<qsizetype>(i) * StatRecord::kSize;
            if (!KeepsRecord(range, RecordDay(record)) || !matcher.keeps(record))
                continue;
            if (!writer.append(record) && !(flush() && writer.append(record)))
                return false;
            ++result.lines;
        }
        return !writer.nearlyFull() || flush();
    });
    if (complete)
        flush();
    if (!finishWrite())
        return result;
    if (!complete) {
        result.status = ExportStatus::ReadFailed;
        result.error = statistics.errorString();
    }
    return result;
}

ExportResult ExportReport(const QString& statPath, const QString& exportPath, const DateRange& range,
                          const ActionNameBytes& names, bool createMissing, const NameFilter& filter)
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
    result =
        ExportStatRecords(statistics, StatRecordCount(statistics.size()), out.device(), range, names, filter);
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
