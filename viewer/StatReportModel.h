#pragma once

#include "ActionNames.h"
#include "ColumnTitles.h"
#include "DateRange.h"
#include "DayTally.h"
#include "KeptRecordIndex.h"
#include "LangTable.h"
#include "NameFilter.h"
#include "NamesSeen.h"
#include "StatFileScan.h"
#include "StatRecord.h"

#include <QAbstractTableModel>
#include <QFile>
#include <QTimer>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// The rows of the report: the records of a statistics file that the range
// and the name filter keep, in file order, with the columns Date, Time,
// Action, User, Machine.
//
// Only the runs of record numbers the rows show are held; a row's texts are
// read from the file when the view asks for them. One pass over the file in a
// worker thread finds the rows, counts them, and tallies them per day for the
// chart. The view takes the rows found so far in slices, a few milliseconds
// of them at a time, so the window stays free between them: the
// first rows show at once, and the counts are final as soon as the pass is
// over, while a very long list may still be growing.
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
    // The titles of the columns; English until set.
    void setColumnTitles(const ColumnTitles& titles);
    // The most rows one insertion hands to the view (the default suits a
    // view that keeps nothing per row).
    void setRowsPerInsert(int rows);

    // Empties the list, ending a pass that is under way.
    void clear();
    // Empties the list and starts a pass over the file at path for the
    // range and the names. A missing file is created empty. False (and the
    // list stays empty) when the file cannot be opened.
    bool fill(const QString& path, const DateRange& range, const NameFilter& filter = {});

    // True until the pass is over and every row it found is in the list.
    bool isFilling() const { return m_filling; }
    // True once the pass is over: the counts are final.
    bool countsFinal() const { return !m_filling || m_passOver; }
    // The counts of the records found so far; final once the pass is over.
    const ActionCounts& counts() const { return m_counts; }
    // The kept records per day, and the names of the records in the range
    // (whichever names the filter asks for); both empty until the pass is
    // over.
    const DayTally& tally() const { return m_tally; }
    const NamesSeen& names() const { return m_names; }
    // The record shown in a row, read from the file; nothing when it cannot
    // be read.
    std::optional<StatRecord> recordAt(int row) const;
    // The bytes the row index holds (for the benchmarks).
    size_t indexBytes() const { return m_pass ? m_pass->index.bytesUsed() : 0; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // The counts have grown, or are final.
    void countsChanged();
    // The pass is over: the tally and the names are there.
    void tallyReady();
    // The pass is over (also after a read error part way) and every row it
    // found is in the list.
    void fillFinished();

private:
    static constexpr int kBlockRecords = 256;
    static constexpr int kCachedBlocks = 4;

    // What the pass and the window's thread share.
    struct Pass
    {
        explicit Pass(int records) : index(static_cast<size_t>(records)) {}
        KeptRecordIndex index; // written by the pass, read up to its published rows
        std::mutex countsLock;
        ActionCounts counts; // so far, under countsLock
    };

    struct CachedBlock
    {
        int64_t number = -1;
        QByteArray bytes;
        uint64_t lastUse = 0;
    };

    void stopPass();
    void takeRows();
    void passOver(uint64_t generation, ScanResult& result);
    const char* recordBytes(uint32_t recordNumber) const;

    ActionNameTable m_actionNames;
    ColumnTitles m_columnTitles = LoadColumnTitles(LangTable{});
    QString m_path;
    mutable QFile m_file;
    int m_recordCount = 0;
    int m_rows = 0; // rows in the list
    size_t m_rowsPerInsert = 65536;
    ActionCounts m_counts;
    DayTally m_tally;
    NamesSeen m_names;
    bool m_filling = false;
    bool m_passOver = false;
    uint64_t m_generation = 0;
    std::unique_ptr<Pass> m_pass;
    std::jthread m_thread;
    QTimer m_takeTimer;

    mutable std::array<CachedBlock, kCachedBlocks> m_blocks;
    mutable uint64_t m_useCounter = 0;
};
