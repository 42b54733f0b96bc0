#pragma once

#include "ActionNames.h"
#include "DateRange.h"
#include "KeptRecordIndex.h"
#include "StatFileScan.h"
#include "StatRecord.h"

#include <QAbstractTableModel>
#include <QFile>

#include <array>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

// The rows of the report: the records of a statistics file that the range
// keeps, in file order, with the columns Date, Time, Action, User, Machine.
//
// Only the record numbers of the rows are held; a row's texts are read from
// the file when the view asks for them. One pass over the file in a worker
// thread finds the rows and counts them; its batches arrive as the pass goes
// on, so the first rows show at once.
//
// The file stays open for reading while its rows are shown, so that they
// can be read on demand; records appended after the pass began are not
// listed until the next fill.
class StatReportModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit StatReportModel(QObject* parent = nullptr);
    ~StatReportModel() override;

    void setActionNames(const ActionNameTable& names);

    // Empties the list, ending a pass that is under way.
    void clear();
    // Empties the list and starts a pass over the file at path for the
    // range. A missing file is created empty. False (and the list stays
    // empty) when the file cannot be opened.
    bool fill(const QString& path, const DateRange& range);

    bool isFilling() const { return m_filling; }
    // The counts of the rows listed so far; final once the pass is over.
    const ActionCounts& counts() const { return m_counts; }
    // The record shown in a row, read from the file; nothing when it cannot
    // be read.
    std::optional<StatRecord> recordAt(int row) const;
    // The bytes the row index holds (for the benchmarks).
    size_t indexBytes() const { return m_index.bytesUsed(); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // More rows, and their counts, have arrived.
    void countsChanged();
    // The pass is over (also after a read error part way).
    void fillFinished();

private:
    static constexpr int kBlockRecords = 256;
    static constexpr int kCachedBlocks = 4;

    struct CachedBlock
    {
        int64_t number = -1;
        QByteArray bytes;
        uint64_t lastUse = 0;
    };

    void stopPass();
    void takeBatch(uint64_t generation, ScanBatch batch);
    const char* recordBytes(uint32_t recordNumber) const;

    ActionNameTable m_names;
    QString m_path;
    mutable QFile m_file;
    int m_recordCount = 0;
    KeptRecordIndex m_index;
    ActionCounts m_counts;
    bool m_filling = false;
    uint64_t m_generation = 0;
    std::jthread m_pass;

    mutable std::array<CachedBlock, kCachedBlocks> m_blocks;
    mutable uint64_t m_useCounter = 0;
};
