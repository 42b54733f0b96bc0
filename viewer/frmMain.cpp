#include "frmMain.h"

#include "ApplyLanguage.h"
#include "FileFilter.h"
#include "FormPlacement.h"
#include "LoadLanguageFile.h"
#include "ProgramFolder.h"
#include "StatFileLocation.h"
#include "frmHistory.h"
#include "qpro32.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <thread>

namespace {

QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QString& toolTip)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(toolTip);
    return button;
}

} // namespace

frmMain::frmMain(const Clock& clock, QString programFolder, QWidget* parent)
    : QWidget(parent), m_clock(clock), m_programFolder(std::move(programFolder))
{
    LoadLanguageFile(m_language, m_programFolder, QStringLiteral("TALLY.LNG"));
    buildControls();
    CenterForm(this);
    ApplyLanguage(m_language, this);

    ActionNames = LoadActionNames(m_language);
    m_model.setActionNames(ActionNames);
    connect(&m_model, &StatReportModel::countsChanged, this, &frmMain::showCounts);
    connect(&m_model, &StatReportModel::fillFinished, this, [this] {
        showCounts();
        setBusy(false);
        emit fillFinished();
    });

    StatFile = DefaultStatFilePath(m_programFolder);
    FillReport(StatFile, DateRange{});
}

frmMain::~frmMain()
{
    setBusy(false);
}

void frmMain::buildControls()
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Selection Report"));

    lblDate = makeLabel(this, "lblDate", QStringLiteral("From Date To Date"));
    QFont dateFont = lblDate->font();
    dateFont.setBold(true);
    lblDate->setFont(dateFont);

    lstReport = new QTableView(this);
    lstReport->setObjectName(QStringLiteral("lstReport"));
    lstReport->setModel(&m_model);
    lstReport->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstReport->setSelectionMode(QAbstractItemView::SingleSelection);
    lstReport->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstReport->setShowGrid(false);
    lstReport->setWordWrap(false);
    lstReport->setCornerButtonEnabled(false);
    // Rows have one fixed height and no row header, so the view never
    // measures rows: it stays quick with millions of them.
    QHeaderView* rows = lstReport->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView* columns = lstReport->horizontalHeader();
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setHighlightSections(false);
    columns->setStretchLastSection(true);
    const int digitWidth = fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00"));
    columns->resizeSection(0, digitWidth + 24);
    columns->resizeSection(1, fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + 24);
    columns->resizeSection(2, fontMetrics().horizontalAdvance(QStringLiteral("Cancel this Stretch")) + 24);
    columns->resizeSection(3, fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMMMMMM")));

    lblStretchNow = makeLabel(this, "lblStretchNow", QStringLiteral("Stretch Now"));
    lblNow = makeLabel(this, "lblNow", QString());
    lblStretchInOne = makeLabel(this, "lblStretchInOne", QStringLiteral("Stretch In One"));
    lblOne = makeLabel(this, "lblOne", QString());
    lblStretchInFive = makeLabel(this, "lblStretchInFive", QStringLiteral("Stretch In Five"));
    lblFive = makeLabel(this, "lblFive", QString());
    lblCancelThisStretch = makeLabel(this, "lblCancelThisStretch", QStringLiteral("Cancel this Stretch"));
    lblCancel = makeLabel(this, "lblCancel", QString());
    lblTimedOut = makeLabel(this, "lblTimedOut", QStringLiteral("Timed Out"));
    lblTimeout = makeLabel(this, "lblTimeout", QString());

    cmdOpen =
        makeButton(this, "cmdOpen", QStringLiteral("&Open"), QStringLiteral("Select the Tracker data file"));
    cmdDate = makeButton(this, "cmdDate", QStringLiteral("&New Date"),
                         QStringLiteral("Select reporting time period"));
    cmdExport = makeButton(this, "cmdExport", QStringLiteral("&Export"),
                           QStringLiteral("Export to a comma delimited file"));
    cmdClose = makeButton(this, "cmdClose", QStringLiteral("Close"),
                          QStringLiteral("Exit the Tracker report module"));

    auto* counts = new QGridLayout;
    counts->setHorizontalSpacing(12);
    const std::pair<QLabel*, QLabel*> pairs[] = {{lblStretchNow, lblNow},
                                                 {lblStretchInOne, lblOne},
                                                 {lblStretchInFive, lblFive},
                                                 {lblCancelThisStretch, lblCancel},
                                                 {lblTimedOut, lblTimeout}};
    int row = 0;
    for (const auto& [caption, count] : pairs) {
        counts->addWidget(caption, row, 0);
        counts->addWidget(count, row, 1);
        count->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral(" 00000000")));
        ++row;
    }
    counts->setColumnStretch(2, 1);

    auto* buttons = new QGridLayout;
    buttons->addWidget(cmdOpen, 0, 0);
    buttons->addWidget(cmdDate, 0, 1);
    buttons->addWidget(cmdExport, 1, 0);
    buttons->addWidget(cmdClose, 1, 1);
    buttons->setRowStretch(2, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addLayout(counts, 1);
    bottom->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblDate);
    layout->addWidget(lstReport, 1);
    layout->addSpacing(4);
    layout->addLayout(bottom);

    connect(cmdOpen, &QPushButton::clicked, this, &frmMain::cmdOpen_Click);
    connect(cmdDate, &QPushButton::clicked, this, &frmMain::cmdDate_Click);
    connect(cmdExport, &QPushButton::clicked, this, &frmMain::cmdExport_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmMain::cmdClose_Click);

    resize(720, 520);
}

void frmMain::FillReport(const QString& path, const DateRange& range)
{
    setBusy(true);
    if (!m_model.fill(path, range)) {
        // The list is empty; the labels keep what they showed.
        setBusy(false);
        return;
    }
    lblDate->setText(RangeCaption(range, m_language));
    showCounts();
}

void frmMain::showCounts()
{
    const ActionCounts& counts = m_model.counts();
    lblNow->setText(CountCaption(counts.count[1]));
    lblOne->setText(CountCaption(counts.count[3]));
    lblFive->setText(CountCaption(counts.count[4]));
    lblCancel->setText(CountCaption(counts.count[6]));
    lblTimeout->setText(CountCaption(counts.count[7]));
}

QString frmMain::GetAction(int16_t nAction) const
{
    return ::GetAction(ActionNames, nAction);
}

QString frmMain::GetFileName(int16_t mode)
{
    ViewerDialogs::FileRequest request;
    request.folder = m_programFolder;
    if (mode == 1) {
        request.mode = ViewerDialogs::FileMode::Open;
        request.defaultSuffix = QStringLiteral("STT");
        request.filter = QtFileFilter(m_language.LangText("FilterOpen"));
    } else if (mode == 2) {
        request.mode = ViewerDialogs::FileMode::Save;
        request.defaultSuffix = QStringLiteral("CSV");
        request.filter = QtFileFilter(m_language.LangText("FilterSave"));
    } else {
        return QString();
    }
    const ViewerDialogs::FileAnswer answer = m_dialogs.askFileName(this, request);
    if (answer.errorNumber != 0) {
        m_dialogs.showMessage(this, {QMessageBox::Information, m_language.LangText("Tracker"),
                                     m_language.LangText("Error") + QLatin1Char(' ') +
                                         QString::number(answer.errorNumber) + QStringLiteral(" - ") +
                                         answer.errorDescription});
        return QString();
    }
    return answer.path;
}

void frmMain::ExportReport(const QString& statPath, const QString& exportPath, const DateRange& range)
{
    // The export runs beside the event loop, so the window keeps painting;
    // its buttons wait until it is done.
    setBusy(true);
    m_exporting = true;
    for (QPushButton* button : {cmdOpen, cmdDate, cmdExport, cmdClose})
        button->setEnabled(false);
    ExportResult result;
    QEventLoop loop;
    std::thread worker([&] {
        result = ::ExportReport(statPath, exportPath, range, LoadActionNameBytes(m_language), true);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    for (QPushButton* button : {cmdOpen, cmdDate, cmdExport, cmdClose})
        button->setEnabled(true);
    m_exporting = false;
    setBusy(false);

    switch (result.status) {
    case ExportStatus::Exported:
        m_dialogs.showMessage(this, {QMessageBox::Information, m_language.LangText("FileExport"),
                                     m_language.LangText("FileExported")});
        break;
    case ExportStatus::StatFileUnreadable:
    case ExportStatus::ExportFileUnwritable:
        // The window says nothing when a file cannot be opened.
        qWarning().noquote() << "tallyvue: nothing exported:" << result.error;
        break;
    case ExportStatus::ReadFailed:
    case ExportStatus::WriteFailed:
    case ExportStatus::ExportIsStatFile:
        // Nothing was written; saying nothing would let the user take the
        // export for done.
        m_dialogs.showMessage(this, {QMessageBox::Information, m_language.LangText("Tracker"),
                                     m_language.LangText("Error") + QStringLiteral(" - ") + result.error});
        break;
    }
}

void frmMain::cmdOpen_Click()
{
    const QString path = GetFileName(1);
    if (CSNull(path))
        return;
    StatFile = path;
    FillReport(StatFile, ReportRange);
}

void frmMain::cmdDate_Click()
{
    {
        frmHistory dialog(ReportRange, m_clock, m_language, this);
        dialog.exec();
    }
    if (SettleDialogRange(ReportRange))
        FillReport(StatFile, ReportRange);
}

void frmMain::cmdExport_Click()
{
    const QString path = GetFileName(2);
    if (CSNull(path))
        return;
    ExportReport(StatFile, path, ReportRange);
}

void frmMain::cmdClose_Click()
{
    close();
}

void frmMain::closeEvent(QCloseEvent* event)
{
    if (m_exporting) {
        event->ignore();
        return;
    }
    m_model.clear();
    setBusy(false);
    event->accept();
}

void frmMain::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}
