/*
 * Shows the filtered records of a file as a table that fills while a worker thread is still
 * scanning. The worker publishes record numbers in the shared pass, and takeRows, on the model's
 * thread, turns them into rows in small slices. Cell texts are not stored: a row leads to a record
 * number, and the record's bytes come from a small cache of file blocks. Each pass has a
 * generation number, so queued messages from an earlier pass are ignored. Filling ends only when
 * the scan is over and all its rows have been taken.
 */
#include "StatReportModel.h"

#include "RecordTexts.h"
#include "StatFileReading.h"
#include "Windows1252.h"
#include "qpro32.h"

#include <QDebug>
#include <QElapsedTimer>

#include <chrono>

namespace {

// The list takes the rows found so far every kTakeInterval, in slices of
// rowsPerInsert, for at most kTakeBudget per take, so the window answers
// the user between takes whatever a view pays per row.
constexpr std::chrono::milliseconds kTakeInterval(25);
constexpr qint64 kTakeBudgetMs = 10;

QString nameText(const char* field)
{
    const TrimmedBytes name = TrimmedField(field, StatRecord::kNameSize);
    return FromWindows1252(QByteArrayView(name.data, name.size));
}

} // namespace

StatReportModel::StatReportModel(QObject* parent) : QAbstractTableModel(parent)
{
    m_takeTimer.setInterval(kTakeInterval);
    connect(&m_takeTimer, &QTimer::timeout, this, &StatReportModel::takeRows);
}

StatReportModel::~StatReportModel()
{
    // The worker writes through m_pass and posts to this object, so it must have ended before the
    // members go.
    stopPass();
}

void StatReportModel::setRowsPerInsert(int rows)
{
    // At least one row per slice, since takeRows could not advance with zero.
    m_rowsPerInsert = static_cast<size_t>(std::max(1, rows));
}

void StatReportModel::setActionNames(const ActionNameTable& names)
{
    m_actionNames = names;
}

void StatReportModel::clear()
{
    // The worker has to be joined before m_pass is destroyed, because it holds a plain pointer to
    // it.
    stopPass();
    beginResetModel();
    m_pass.reset();
    m_rows = 0;
    m_counts = {};
    m_tally = {};
    m_names = {};
    m_filling = false;
    m_passOver = false;
    m_file.close();
    m_path.clear();
    m_recordCount = 0;
    for (CachedBlock& block : m_blocks)
        block = CachedBlock{};
    endResetModel();
}

// True means that the pass has started, not that it is done; fillFinished tells the end. A missing
// file is created empty and gives a list without rows.
bool StatReportModel::fill(const QString& path, const DateRange& range, const NameFilter& filter)
{
    clear();
    if (!OpenStatFile(m_file, path, true))
        return false;
    m_path = path;
    m_recordCount = StatRecordCount(m_file.size());
    m_filling = true;
    m_pass = std::make_unique<Pass>(m_recordCount);
    m_takeTimer.start();

    const uint64_t generation = ++m_generation;
    m_thread = std::jthread([this, pass = m_pass.get(), path, range, filter, generation,
                             recordCount = m_recordCount](std::stop_token stop) {
        bool rowsAnnounced = false;
        ScanResult result;
        QFile file;
        // The worker opens the file for itself, because recordBytes moves the position of m_file
        // on the model's thread while the scan runs.
        if (OpenStatFile(file, path, false)) {
            result = ScanStatFile(file, recordCount, range, filter,
                                  [&](std::span<const uint32_t> kept, const ActionCounts& counts) {
                                      pass->index.append(kept);
                                      pass->index.publish();
                                      {
                                          // The counts are replaced as a whole under the lock, so
                                          // takeRows never copies a half-written set.
                                          const std::lock_guard lock(pass->countsLock);
                                          pass->counts = counts;
                                      }
                                      // The first rows go to the list at once,
                                      // without waiting for the timer.
                                      if (!rowsAnnounced && pass->index.size() > 0) {
                                          rowsAnnounced = true;
                                          QMetaObject::invokeMethod(
                                              this,
                                              [this, generation] {
                                                  // Compared on the model's thread, where m_generation
                                                  // changes, so a message queued before a clear or a
                                                  // new fill does nothing.
                                                  if (generation == m_generation)
                                                      takeRows();
                                              },
                                              Qt::QueuedConnection);
                                      }
                                      return !stop.stop_requested();
                                  });
        } else {
            result.complete = false;
        }
        // A stopped pass reports no end, as whoever stopped it no longer wants its result.
        if (result.stopped)
            return;
        // The tally is large: it is handed over, not copied.
        auto over = std::make_shared<ScanResult>(std::move(result));
        QMetaObject::invokeMethod(
            this, [this, generation, over] { passOver(generation, *over); }, Qt::QueuedConnection);
    });
    return true;
}

void StatReportModel::stopPass()
{
    // Messages of a pass that was stopped may still wait in the event
    // queue; the new generation makes them void.
    ++m_generation;
    m_takeTimer.stop();
    if (m_thread.joinable()) {
        m_thread.request_stop();
        // The worker looks at the request after each block, so the wait lasts at most about one
        // block.
        m_thread.join();
    }
}

void StatReportModel::takeRows()
{
    if (!m_pass)
        return;
    // Read once, so the loop has a fixed goal while the worker goes on publishing.
    const size_t found = m_pass->index.published();
    QElapsedTimer spent;
    spent.start();
    // With 5000 rows found and slices of 2000, m_rows goes 2000, 4000, 5000. The time is checked
    // only between slices, so a slow slice is finished and the rest waits for the next tick.
    while (static_cast<size_t>(m_rows) < found && !spent.hasExpired(kTakeBudgetMs)) {
        const int rows =
            static_cast<int>(std::min<size_t>(found, static_cast<size_t>(m_rows) + m_rowsPerInsert));
        beginInsertRows(QModelIndex(), m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    }
    // While the scan runs the counts are interim ones; after passOver m_counts is final and must
    // not be overwritten from the pass.
    if (!m_passOver) {
        {
            const std::lock_guard lock(m_pass->countsLock);
            m_counts = m_pass->counts;
        }
        emit countsChanged();
        return;
    }
    // Rows left over by the time budget keep the timer running, and a later take ends the fill.
    if (static_cast<size_t>(m_rows) == found) {
        m_takeTimer.stop();
        m_filling = false;
        emit fillFinished();
    }
}

void StatReportModel::passOver(uint64_t generation, ScanResult& result)
{
    if (generation != m_generation)
        return;
    if (!result.complete)
        qWarning().noquote() << "tallyvue: reading" << m_path
                             << "stopped part way; the rows read so far are shown";
    // The flag and the final results are set before takeRows, which may announce the end at once;
    // with no rows found it does so in this very call.
    m_passOver = true;
    m_counts = result.counts;
    m_tally = std::move(result.tally);
    m_names = std::move(result.names);
    emit countsChanged();
    emit tallyReady();
    takeRows();
}

// Returns a pointer into a cached block, or null when the record could not be read. A later call
// may reuse that block, so callers decode the bytes straight away. If a block held 100 records,
// record 250 would be in block 2, 50 records from its start.
const char* StatReportModel::recordBytes(uint32_t recordNumber) const
{
    const int64_t blockNumber = recordNumber / kBlockRecords;
    const qsizetype offset = static_cast<qsizetype>(recordNumber % kBlockRecords) * StatRecord::kSize;
    CachedBlock* slot = &m_blocks[0];
    for (CachedBlock& block : m_blocks) {
        if (block.number == blockNumber) {
            slot = &block;
            break;
        }
        // Without a hit the slot ends up being the one used longest ago, which is then
        // overwritten.
        if (block.lastUse < slot->lastUse)
            slot = &block;
    }
    if (slot->number != blockNumber) {
        slot->number = blockNumber;
        slot->bytes.clear();
        const int64_t firstRecord = blockNumber * kBlockRecords;
        // The last block of the file may hold fewer records than the others.
        const int64_t count = std::min<int64_t>(kBlockRecords, m_recordCount - firstRecord);
        if (count > 0 && m_file.seek(firstRecord * StatRecord::kSize))
            slot->bytes = m_file.read(count * StatRecord::kSize);
    }
    slot->lastUse = ++m_useCounter;
    // Catches a failed seek and a short read alike: the bytes of the record are not all there.
    if (offset + StatRecord::kSize > slot->bytes.size())
        return nullptr;
    return slot->bytes.constData() + offset;
}

std::optional<StatRecord> StatReportModel::recordAt(int row) const
{
    // A row below m_rows implies that m_pass exists, since clear drops the pass and the rows
    // together.
    if (row < 0 || row >= m_rows)
        return std::nullopt;
    const char* bytes = recordBytes(m_pass->index.recordAt(static_cast<size_t>(row)));
    if (!bytes)
        return std::nullopt;
    return DecodeStatRecord(bytes);
}

int StatReportModel::rowCount(const QModelIndex& parent) const
{
    // A table has no rows below a cell, so a valid parent gets 0.
    return parent.isValid() ? 0 : m_rows;
}

int StatReportModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant StatReportModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows)
        return {};
    const char* record = recordBytes(m_pass->index.recordAt(static_cast<size_t>(index.row())));
    if (!record)
        return {};
    switch (index.column()) {
    case 0:
        return QString::fromLatin1(Num2Date(RecordDay(record)));
    case 1:
        return QString::fromLatin1(Num2Time(RecordSeconds(record)));
    case 2:
        return GetAction(m_actionNames, RecordAction(record));
    case 3:
        // The first name follows 8 bytes: day (2), seconds (4) and action (2). The second begins
        // 128 bytes later, at 136.
        return nameText(record + 8);
    case 4:
        return nameText(record + 136);
    default:
        return {};
    }
}

QVariant StatReportModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= 5)
        return {};
    return m_columnTitles[static_cast<size_t>(section)];
}

void StatReportModel::setColumnTitles(const ColumnTitles& titles)
{
    m_columnTitles = titles;
    // The last section is inclusive, hence the size less one.
    emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(titles.size()) - 1);
}
