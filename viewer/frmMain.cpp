/*
 * Builds the report window in code and runs it around one StatReportModel, which reads the
 * statistics file in the background and reports back through signals. Opening a file, changing
 * dates or changing names all end in FillReport; countsChanged then updates the labels, tallyReady
 * brings names, groupings and chart up to date, and fillFinished ends the busy state. List and
 * chart are two pages of one stack, and m_chartDrawn lets the hidden chart wait until it is
 * needed. Export runs on a worker thread inside a local event loop, during which the window
 * refuses to close.
 */
#include "frmMain.h"

#include "ApplyLanguage.h"
#include "ChartFile.h"
#include "FileFilter.h"
#include "FormPlacement.h"
#include "LoadLanguage.h"
#include "ProgramFolder.h"
#include "StatFileLocation.h"
#include "ViewerText.h"
#include "frmHistory.h"
#include "qpro32.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <cstdio>
#include <thread>

namespace {

// The object name repeats the member's name, so the widget can be found by name in the object
// tree.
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

// NoInsert keeps typed text from becoming a list entry, so the list holds just what fillNameBox
// puts there. An empty box means no filter and shows the text for everyone as its placeholder.
QComboBox* makeNameBox(QWidget* parent, const char* name, const QString& everyone)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->lineEdit()->setPlaceholderText(everyone);
    box->lineEdit()->setClearButtonEnabled(true);
    box->setMinimumContentsLength(14);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

// The order must match the items buildControls adds to cboBy, because the box's index is used
// directly as an index here: item 1, "By week", gives ChartGrouping::Week.
constexpr ChartGrouping kGroupings[] = {ChartGrouping::Day, ChartGrouping::Week, ChartGrouping::Month};

} // namespace

// The order matters: the language table is loaded before buildControls, which takes some captions
// from it, and ApplyLanguage follows once the controls exist. The model's signals are connected
// before the first FillReport, so no report of that fill goes unheard.
frmMain::frmMain(const Clock& clock, QString programFolder, QWidget* parent, const LanguageRequest& languages)
    : QWidget(parent), m_clock(clock), m_programFolder(std::move(programFolder))
{
    // Language problems go to stderr and do not stop the window from coming up.
    for (const QString& problem :
         LoadLanguage(m_language, m_programFolder, QStringLiteral("TALLY.LNG"), languages).problems)
        std::fprintf(stderr, "tallyvue: %s\n", qUtf8Printable(problem));
    buildControls();
    CenterForm(this);
    ApplyLanguage(m_language, this);

    // The action names come first because both the model and the chart texts are given them.
    ActionNames = LoadActionNames(m_language);
    m_model.setActionNames(ActionNames);
    m_model.setColumnTitles(LoadColumnTitles(m_language));
    m_chartTexts = LoadChartTexts(m_language, ActionNames);
    connect(&m_model, &StatReportModel::countsChanged, this, &frmMain::showCounts);
    connect(&m_model, &StatReportModel::tallyReady, this, &frmMain::passOver);
    // The signal goes out last, so whoever listens finds the final counts in the labels and the
    // busy cursor already released.
    connect(&m_model, &StatReportModel::fillFinished, this, [this] {
        showCounts();
        setBusy(false);
        emit fillFinished();
    });

    StatFile = DefaultStatFilePath(m_programFolder);
    FillReport(StatFile, DateRange{});
}

// The override cursor belongs to the whole application and would outlive the window. After a
// normal close this does nothing, since closeEvent has already cleared the flag.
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

    // Rows of one height with no row header: the list keeps nothing per
    // row, so millions of them cost no memory and arrive without stalls.
    lstReport = new UniformRowView(this);
    lstReport->setObjectName(QStringLiteral("lstReport"));
    lstReport->setModel(&m_model);
    lstReport->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstReport->setSelectionMode(QAbstractItemView::SingleSelection);
    lstReport->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Six pixels are added to the font's height: a font 16 pixels high gives rows of 22.
    lstReport->setRowHeight(fontMetrics().height() + 6);
    QHeaderView* columns = lstReport->horizontalHeader();
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setHighlightSections(false);
    columns->setStretchLastSection(true);
    // Column widths are measured from sample texts in the current font, so they follow the user's
    // font size; the first three get 24 pixels of margin on top.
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

    // Radio buttons with the same parent exclude each other, so checking one unchecks the other
    // without a button group.
    optList = new QRadioButton(QStringLiteral("&List"), this);
    optList->setObjectName(QStringLiteral("optList"));
    optList->setChecked(true);
    optChart = new QRadioButton(QStringLiteral("C&hart"), this);
    optChart->setObjectName(QStringLiteral("optChart"));

    lblUser = makeLabel(this, "lblUser", QStringLiteral("User:"));
    cboUser = makeNameBox(this, "cboUser", ViewerText(m_language, "AllUsers", "All users"));
    lblUser->setBuddy(cboUser);
    lblComputer = makeLabel(this, "lblComputer", QStringLiteral("Computer:"));
    cboComputer = makeNameBox(this, "cboComputer", ViewerText(m_language, "AllComputers", "All computers"));
    lblComputer->setBuddy(cboComputer);

    cboBy = new QComboBox(this);
    cboBy->setObjectName(QStringLiteral("cboBy"));
    cboBy->addItem(ViewerText(m_language, "ByDay", "By day"));
    cboBy->addItem(ViewerText(m_language, "ByWeek", "By week"));
    cboBy->addItem(ViewerText(m_language, "ByMonth", "By month"));
    // Stays disabled until a pass over the file yields a span of dates; offerGroupings then
    // enables it.
    cboBy->setEnabled(false);

    chtOutcomes = new OutcomeChartView(this);
    chtOutcomes->setObjectName(QStringLiteral("chtOutcomes"));
    chtOutcomes->setMinimumHeight(240);
    // A stacked widget starts on the first page added, so the list must go in first to agree with
    // optList being checked.
    m_views = new QStackedWidget(this);
    m_views->addWidget(lstReport);
    m_views->addWidget(chtOutcomes);

    cmdSaveChart = makeButton(this, "cmdSaveChart", QStringLiteral("&Save Chart"),
                              QStringLiteral("Save the chart as a PNG picture or an SVG drawing"));

    auto* top = new QHBoxLayout;
    top->addWidget(lblDate, 1);
    top->addWidget(optList);
    top->addWidget(optChart);

    auto* filters = new QHBoxLayout;
    filters->addWidget(lblUser);
    filters->addWidget(cboUser, 1);
    filters->addSpacing(8);
    filters->addWidget(lblComputer);
    filters->addWidget(cboComputer, 1);
    filters->addSpacing(16);
    filters->addWidget(cboBy);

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
        // Reserves room for a space and eight digits, so the column does not shift as the counts
        // grow during a fill.
        count->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral(" 00000000")));
        ++row;
    }
    counts->setColumnStretch(2, 1);

    auto* buttons = new QGridLayout;
    buttons->addWidget(cmdOpen, 0, 0);
    buttons->addWidget(cmdDate, 0, 1);
    buttons->addWidget(cmdExport, 1, 0);
    buttons->addWidget(cmdSaveChart, 1, 1);
    buttons->addWidget(cmdClose, 2, 1);
    buttons->setRowStretch(3, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addLayout(counts, 1);
    bottom->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(filters);
    // The only stretch in the column: extra window height goes to the list or chart.
    layout->addWidget(m_views, 1);
    layout->addSpacing(4);
    layout->addLayout(bottom);

    connect(cmdOpen, &QPushButton::clicked, this, &frmMain::cmdOpen_Click);
    connect(cmdDate, &QPushButton::clicked, this, &frmMain::cmdDate_Click);
    connect(cmdExport, &QPushButton::clicked, this, &frmMain::cmdExport_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmMain::cmdClose_Click);
    connect(cmdSaveChart, &QPushButton::clicked, this, &frmMain::cmdSaveChart_Click);
    // clicked comes from the user's click and not from setChecked, so the setChecked call in the
    // handler does not start it again.
    connect(optList, &QRadioButton::clicked, this, &frmMain::optList_Click);
    connect(optChart, &QRadioButton::clicked, this, &frmMain::optChart_Click);
    // activated is sent when the user picks an item, not on setCurrentIndex. That lets
    // offerGroupings set the box without the choice counting as the user's.
    connect(cboBy, &QComboBox::activated, this, &frmMain::cboBy_Click);
    // Picking from the list and finishing typing are separate signals, and one change may raise
    // both; editingFinished also comes when the focus merely leaves. cboNames_Change returns early
    // when the names are the same, so the file is not read again for nothing.
    for (QComboBox* box : {cboUser, cboComputer}) {
        connect(box, &QComboBox::activated, this, &frmMain::cboNames_Change);
        connect(box->lineEdit(), &QLineEdit::editingFinished, this, &frmMain::cboNames_Change);
    }

    resize(760, 560);
}

// Returns while the model may still be reading. When the file opens, the busy state stays on until
// the model's fillFinished; when it does not, it is ended here.
void frmMain::FillReport(const QString& path, const DateRange& range)
{
    setBusy(true);
    // passOver and drawChart use these values, so they are set before the model can report back.
    // The chart title is made from them too.
    m_shownRange = range;
    m_shownNames = ReportNames;
    m_chartDrawn = false;
    const bool opened = m_model.fill(path, range, ReportNames);
    if (opened) {
        lblDate->setText(RangeCaption(range, m_language));
        showCounts();
    } else {
        // The list is empty; the labels keep what they showed.
        setBusy(false);
    }
    // While the counts are not final this puts up the reading message in place of the old chart;
    // passOver draws the real one.
    if (m_views->currentWidget() == chtOutcomes)
        drawChart();
}

// Runs when the model's tally is ready. The groupings are settled before drawing because drawChart
// takes its grouping from cboBy. If the list is in front, the cleared flag makes optChart_Click or
// SaveChart draw later.
void frmMain::passOver()
{
    fillNameBox(cboUser, m_model.names().users());
    fillNameBox(cboComputer, m_model.names().computers());
    offerGroupings();
    m_chartDrawn = false;
    if (m_views->currentWidget() == chtOutcomes)
        drawChart();
}

void frmMain::fillNameBox(QComboBox* box, const QStringList& names)
{
    // The list offers the names of the file; what is typed stays.
    const QString typed = box->currentText();
    // Clearing and refilling change the current item and the text several times; the box sends no
    // signals about it until this goes out of scope.
    const QSignalBlocker block(box);
    box->clear();
    // The empty first entry lets the user drop the filter from the list.
    box->addItem(QString());
    box->addItems(names);
    // Must come last, because clear() and the first added item both overwrite the edit text.
    box->setEditText(typed);
}

void frmMain::offerGroupings()
{
    // Groupings that would need more bars than a chart draws are not
    // offered; until the user picks one, the one that suits the dates is
    // taken.
    const std::optional<DaySpan> span = ChartSpan(m_model.tally(), m_shownRange);
    cboBy->setEnabled(span.has_value());
    if (!span)
        return;
    // A QComboBox uses a QStandardItemModel unless given another model, so the cast holds here; it
    // is needed to disable single items.
    auto* items = qobject_cast<QStandardItemModel*>(cboBy->model());
    const Qt::DayOfWeek weekStart = locale().firstDayOfWeek();
    for (int i = 0; i < cboBy->count(); ++i)
        items->item(i)->setEnabled(BarCount(*span, kGroupings[i], weekStart) <= kMostBars);
    // A grouping the user picked is kept from file to file as long as its item is enabled. If "By
    // day" was picked and the new span needs more than kMostBars days, item 0 is disabled and the
    // fitting grouping takes over. The cast requires the ChartGrouping values to equal the item
    // positions.
    const int chosen = cboBy->currentIndex();
    if (!m_groupingChosen || !items->item(chosen)->isEnabled())
        cboBy->setCurrentIndex(static_cast<int>(FittingGrouping(*span)));
}

// An empty selection has index -1, which the clamp turns into 0, by day. The upper bound 2 is the
// last index of kGroupings and must grow with it.
ChartGrouping frmMain::chartGrouping() const
{
    return kGroupings[std::clamp(cboBy->currentIndex(), 0, 2)];
}

// Ends in one of three pictures: the reading message while the counts are not final, the
// no-records message, or the bars. The reading message does not count as drawn, so the flag is
// taken back and the next request draws again.
void frmMain::drawChart()
{
    m_chartDrawn = true;
    const QString title = ChartTitle(m_shownRange, m_shownNames, m_language);
    if (!m_model.countsFinal()) {
        chtOutcomes->showMessage(title, m_chartTexts.reading);
        m_chartDrawn = false;
        return;
    }
    const std::optional<DaySpan> span = ChartSpan(m_model.tally(), m_shownRange);
    std::vector<OutcomeBucket> buckets;
    if (span)
        buckets = GroupOutcomes(m_model.tally(), *span, chartGrouping(), locale().firstDayOfWeek());
    if (NoOutcomes(buckets))
        chtOutcomes->showMessage(title, m_chartTexts.noRecords);
    else
        chtOutcomes->showOutcomes(buckets, chartGrouping(), title, m_chartTexts);
}

// Sets the button as well, so a call from code leaves button and page in agreement.
void frmMain::optList_Click()
{
    optList->setChecked(true);
    m_views->setCurrentWidget(lstReport);
}

// The chart is drawn on first showing and reused when the user switches back and forth; a new fill
// or grouping clears the flag.
void frmMain::optChart_Click()
{
    optChart->setChecked(true);
    m_views->setCurrentWidget(chtOutcomes);
    if (!m_chartDrawn)
        drawChart();
}

// From here on offerGroupings respects the user's choice. The file is not read again: the tally
// the model holds is only grouped anew.
void frmMain::cboBy_Click()
{
    m_groupingChosen = true;
    m_chartDrawn = false;
    if (m_views->currentWidget() == chtOutcomes)
        drawChart();
}

void frmMain::cboNames_Change()
{
    // Blanks at the ends do not count, so " Ann " and "Ann" are the same filter and cause no
    // refill.
    const NameFilter names{cboUser->currentText().trimmed(), cboComputer->currentText().trimmed()};
    if (names.user == ReportNames.user && names.computer == ReportNames.computer)
        return;
    ReportNames = names;
    // The dates stay those shown; only the names change.
    FillReport(StatFile, m_shownRange);
}

// The indexes are action numbers; 0, 2 and 5 have no label in this window and are left out. It
// runs during the pass and once more at its end.
void frmMain::showCounts()
{
    const ActionCounts& counts = m_model.counts();
    lblNow->setText(CountCaption(counts.count[1]));
    lblOne->setText(CountCaption(counts.count[3]));
    lblFive->setText(CountCaption(counts.count[4]));
    lblCancel->setText(CountCaption(counts.count[6]));
    lblTimeout->setText(CountCaption(counts.count[7]));
}

// The :: is needed: the plain name would find this member instead of the free function.
QString frmMain::GetAction(int16_t nAction) const
{
    return ::GetAction(ActionNames, nAction);
}

// Callers test the result with CSNull, so a cancel, an error and an unknown mode all simply end
// the command.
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
    // The error is told here, so callers need not tell it. Number 5 gives the language's word for
    // "Error", then " 5 - " and the description.
    if (answer.errorNumber != 0) {
        m_dialogs.showMessage(this, {QMessageBox::Information, m_language.LangText("Tracker"),
                                     m_language.LangText("Error") + QLatin1Char(' ') +
                                         QString::number(answer.errorNumber) + QStringLiteral(" - ") +
                                         answer.errorDescription});
        return QString();
    }
    return answer.path;
}

// Blocks its caller until the export is done, though events are still handled meanwhile. The
// records come from the file at statPath, not from the rows in the list.
void frmMain::ExportReport(const QString& statPath, const QString& exportPath, const DateRange& range)
{
    // The export runs beside the event loop, so the window keeps painting;
    // its buttons wait until it is done.
    setBusy(true);
    // Makes closeEvent refuse to close the window while the worker uses it and this call is still
    // on the stack.
    m_exporting = true;
    for (QPushButton* button : {cmdOpen, cmdDate, cmdExport, cmdSaveChart, cmdClose})
        button->setEnabled(false);
    ExportResult result;
    QEventLoop loop;
    // The worker captures locals by reference: result, loop and the parameters. They stay alive
    // because this function joins the thread before it goes on.
    std::thread worker([&] {
        result =
            ::ExportReport(statPath, exportPath, range, LoadActionNameBytes(m_language), true, ReportNames);
        // Queued, so the quit is handled by the loop in the window's thread. Even a worker that
        // finishes before exec() starts is not missed: the call waits in the queue, whereas a
        // direct quit() on a loop not yet running would be lost and exec() would never return.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // result is read only after the join, when the worker can no longer write it.
    worker.join();
    for (QPushButton* button : {cmdOpen, cmdDate, cmdExport, cmdSaveChart, cmdClose})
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
    // A cancelled dialog leaves StatFile and the report as they are.
    if (CSNull(path))
        return;
    StatFile = path;
    FillReport(StatFile, ReportRange);
}

// The dialog writes its answer straight into ReportRange. SettleDialogRange then decides from
// those values whether the report is filled again. The inner block destroys the dialog before the
// fill starts.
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

// Builds its own request because GetFileName knows only the statistics and export files; errors
// are told in the same form.
void frmMain::cmdSaveChart_Click()
{
    ViewerDialogs::FileRequest request;
    request.mode = ViewerDialogs::FileMode::Save;
    request.folder = m_programFolder;
    request.defaultSuffix = QStringLiteral("png");
    request.filter = QtFileFilter(
        ViewerText(m_language, "FilterChart", "PNG pictures (*.png)|*.png|SVG drawings (*.svg)|*.svg"));
    const ViewerDialogs::FileAnswer answer = m_dialogs.askFileName(this, request);
    if (answer.errorNumber != 0) {
        m_dialogs.showMessage(this, {QMessageBox::Information, m_language.LangText("Tracker"),
                                     m_language.LangText("Error") + QLatin1Char(' ') +
                                         QString::number(answer.errorNumber) + QStringLiteral(" - ") +
                                         answer.errorDescription});
        return;
    }
    if (CSNull(answer.path))
        return;
    SaveChart(answer.path);
}

void frmMain::SaveChart(const QString& path)
{
    // The suffix of the path alone picks the format. Without a known one nothing is drawn, and the
    // error takes the same way to the user as a failed write.
    const std::optional<ChartFormat> format = ChartFormatOf(path);
    ExportResult result;
    if (!format) {
        result.status = ExportStatus::ExportFileUnwritable;
        result.error = ViewerText(m_language, "ChartFormat", "A chart is saved as a .png or an .svg file.");
    } else {
        // With the list in front the chart may never have been drawn for this report, so it is
        // brought up to date first.
        if (!m_chartDrawn)
            drawChart();
        // The picture is what the chart shows, at its size on the screen
        // (or the size it would have there).
        const QSize size = m_views->size();
        result = WriteChartFile(
            RenderChart(*chtOutcomes, size, *format, ChartTitle(m_shownRange, m_shownNames, m_language)),
            path, StatFile);
    }
    // Every status but Exported leads to a message, unlike ExportReport, which only logs a file
    // that cannot be opened.
    if (result.status == ExportStatus::Exported)
        m_dialogs.showMessage(this, {QMessageBox::Information, m_language.LangText("FileExport"),
                                     ViewerText(m_language, "ChartSaved", "The chart has been saved.")});
    else
        m_dialogs.showMessage(this, {QMessageBox::Information, m_language.LangText("Tracker"),
                                     m_language.LangText("Error") + QStringLiteral(" - ") + result.error});
}

// close() goes through closeEvent, so the refusal during an export holds for this button as for
// the window frame.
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
    // Drops the report. The busy state is ended here rather than left to a fillFinished that may
    // not come any more.
    m_model.clear();
    setBusy(false);
    event->accept();
}

// Override cursors form a stack, and each one set needs one restore. The test keeps them paired:
// two FillReport calls in a row push one cursor, and the single setBusy(false) at the end takes it
// off again.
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
