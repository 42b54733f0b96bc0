#include "StatReportModel.h"

#include "RecordTexts.h"
#include "StatFileReading.h"
#include "Windows1252.h"
#include "qpro32.h"

#include <QDebug>

#include <chrono>

namespace {

// How long the pass gathers rows before handing them on; the view's cost
// per batch grows with its rows.
constexpr std::chrono::milliseconds kBatchInterval(100);

const char* const kColumnTitles[] = {"Date", "Time", "Action", "User", "Machine"};

QString nameText(const char* field)
{
    const TrimmedBytes name = TrimmedField(field, StatRecord::kNameSize);
    return FromWindows1252(QByteArrayView(name.data, name.size));
}

} // namespace

StatReportModel::StatReportModel(QObject* parent) : QAbstractTableModel(parent) {}

StatReportModel::~StatReportModel()
{
    stopPass();
}

void StatReportModel::setActionNames(const ActionNameTable& names)
{
    m_names = names;
}

void StatReportModel::clear()
{
    stopPass();
    beginResetModel();
    m_index.clear();
    m_counts = {};
    m_filling = false;
    m_file.close();
    m_path.clear();
    m_recordCount = 0;
    for (CachedBlock& block : m_blocks)
        block = CachedBlock{};
    endResetModel();
}

bool StatReportModel::fill(const QString& path, const DateRange& range)
{
    clear();
    if (!OpenStatFile(m_file, path, true))
        return false;
    m_path = path;
    m_recordCount = StatRecordCount(m_file.size());
    m_filling = true;
    const uint64_t generation = ++m_generation;
    const int recordCount = m_recordCount;
    m_pass = std::jthread([this, path, range, generation, recordCount](std::stop_token stop) {
        const auto deliver = [this, generation](ScanBatch&& batch) {
            QMetaObject::invokeMethod(
                this,
                [this, generation, batch = std::move(batch)]() mutable {
                    takeBatch(generation, std::move(batch));
                },
                Qt::QueuedConnection);
        };
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            deliver(ScanBatch{{}, {}, true, true});
            return;
        }
        ScanStatFile(
            file, recordCount, range, kBatchInterval, [&stop] { return stop.stop_requested(); }, deliver);
    });
    return true;
}

void StatReportModel::stopPass()
{
    // Batches of a pass that was stopped may still wait in the event queue;
    // the new generation makes takeBatch drop them.
    ++m_generation;
    if (m_pass.joinable()) {
        m_pass.request_stop();
        m_pass.join();
    }
}

void StatReportModel::takeBatch(uint64_t generation, ScanBatch batch)
{
    if (generation != m_generation)
        return;
    if (!batch.kept.empty()) {
        const int first = static_cast<int>(m_index.size());
        beginInsertRows(QModelIndex(), first, first + static_cast<int>(batch.kept.size()) - 1);
        m_index.append(batch.kept);
        endInsertRows();
    }
    m_counts = batch.counts;
    emit countsChanged();
    if (!batch.last)
        return;
    if (batch.readFailed)
        qWarning().noquote() << "tallyvue: reading" << m_path
                             << "stopped part way; the rows read so far are shown";
    m_filling = false;
    emit fillFinished();
}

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
        if (block.lastUse < slot->lastUse)
            slot = &block;
    }
    if (slot->number != blockNumber) {
        slot->number = blockNumber;
        slot->bytes.clear();
        const int64_t firstRecord = blockNumber * kBlockRecords;
        const int64_t count = std::min<int64_t>(kBlockRecords, m_recordCount - firstRecord);
        if (count > 0 && m_file.seek(firstRecord * StatRecord::kSize))
            slot->bytes = m_file.read(count * StatRecord::kSize);
    }
    slot->lastUse = ++m_useCounter;
    if (offset + StatRecord::kSize > slot->bytes.size())
        return nullptr;
    return slot->bytes.constData() + offset;
}

std::optional<StatRecord> StatReportModel::recordAt(int row) const
{
    if (row < 0 || static_cast<size_t>(row) >= m_index.size())
        return std::nullopt;
    const char* bytes = recordBytes(m_index.recordAt(static_cast<size_t>(row)));
    if (!bytes)
        return std::nullopt;
    return DecodeStatRecord(bytes);
}

int StatReportModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_index.size());
}

int StatReportModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant StatReportModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || static_cast<size_t>(index.row()) >= m_index.size())
        return {};
    const char* record = recordBytes(m_index.recordAt(static_cast<size_t>(index.row())));
    if (!record)
        return {};
    switch (index.column()) {
    case 0:
        return QString::fromLatin1(Num2Date(RecordDay(record)));
    case 1:
        return QString::fromLatin1(Num2Time(RecordSeconds(record)));
    case 2:
        return GetAction(m_names, RecordAction(record));
    case 3:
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
    return QString::fromLatin1(kColumnTitles[section]);
}
