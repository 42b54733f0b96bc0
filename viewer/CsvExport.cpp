#include "CsvExport.h"

#include "BackgroundWrites.h"
#include "RecordTexts.h"
#include "RepeatedLineEnd.h"
#include "ReplacementFile.h"
#include "StatFileReading.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

// Writes export lines for raw records into one buffer with plain copies;
// the buffer goes to the device in large blocks.
class LineWriter
{
public:
    static constexpr size_t kBlockSize = 8 << 20;

    explicit LineWriter(const ActionNameBytes& names) : m_buffer(kBlockSize), m_ends(names) {}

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
        if (m_used + size > m_buffer.capacity()) {
            if (m_used >= AlignedBlock::kAlignment)
                return false;
            m_buffer.grow(m_used + size, m_used); // one line longer than a block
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
    bool nearlyFull() const { return m_used + 4096 > m_buffer.capacity(); }
    // Hands the lines so far over in whole aligned blocks (all of them when
    // last), taking the other buffer to fill next; the rest of the lines
    // start the next buffer. Gives the size handed over.
    size_t swapBuffer(AlignedBlock& other, bool last)
    {
        const size_t handed = last ? m_used : m_used - m_used % AlignedBlock::kAlignment;
        const size_t rest = m_used - handed;
        std::swap(m_buffer, other);
        if (m_buffer.capacity() < std::max(kBlockSize, rest))
            m_buffer.grow(std::max(kBlockSize, rest), 0);
        std::memcpy(m_buffer.data(), other.data() + handed, rest);
        m_used = rest;
        return handed;
    }

private:
    AlignedBlock m_buffer;
    RecordTexts m_texts;
    RepeatedLineEnd m_ends;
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
    // Blocks go to the device on another thread while the next ones are
    // filled: the disk takes a large export about as long as making it.
    BackgroundWrites writes(out, 2, LineWriter::kBlockSize);
    const auto flush = [&](bool last) {
        AlignedBlock* free = writes.take();
        if (!free)
            return false;
        writes.send(writer.swapBuffer(*free, last));
        return true;
    };

    const bool complete = ReadRecordBlocks(statistics, recordCount, [&](const char* data, int, int count) {
        for (int i = 0; i < count; ++i) {
            const char* record = data + static_cast<qsizetype>(i) * StatRecord::kSize;
            if (!KeepsRecord(range, RecordDay(record)) || !matcher.keeps(record))
                continue;
            if (!writer.append(record) && !(flush(false) && writer.append(record)))
                return false;
            ++result.lines;
        }
        return !writer.nearlyFull() || flush(false);
    });
    if (complete)
        flush(true);
    if (!writes.finish(&result.error)) {
        result.status = ExportStatus::WriteFailed;
        return result;
    }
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
    if (!out.open(ReplacementFile::Writes::Direct)) {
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
