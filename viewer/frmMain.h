#pragma once

#include "ActionNames.h"
#include "CsvExport.h"
#include "DateRange.h"
#include "LangTable.h"
#include "LanguageChoice.h"
#include "NameFilter.h"
#include "OutcomeBuckets.h"
#include "OutcomeChart.h"
#include "StatReportModel.h"
#include "UniformRowView.h"
#include "ViewerDialogs.h"

#include <QWidget>

#include <cstdint>

class Clock;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// "Selection Report": lists the records of a statistics file for a date
// range with the number of outcomes of each kind, opens another statistics
// file and exports the listed records as comma-separated text. The same
// records show as a chart of outcomes per day, week or month, which can be
// saved as a picture; filters by user and by computer narrow the list, the
// counts, the chart and the export alike.
//
// The list fills in the background: FillReport returns once the file is
// open and the first rows are on their way. The count labels follow the
// pass over the file and are final when it ends; fillFinished() tells when
// the list holds every row as well.
class frmMain : public QWidget
{
    Q_OBJECT
public:
    // Loads the window: the language file TALLY.LNG of the program folder
    // (or its translation into the first requested language found), the
    // action names, and the report of KELVARA.STT in the program folder for
    // all dates.
    frmMain(const Clock& clock, QString programFolder, QWidget* parent = nullptr,
            const LanguageRequest& languages = {});
    ~frmMain() override;

    UniformRowView* lstReport = nullptr;
    QLabel* lblDate = nullptr;
    QLabel* lblStretchNow = nullptr;
    QLabel* lblNow = nullptr;
    QLabel* lblStretchInOne = nullptr;
    QLabel* lblOne = nullptr;
    QLabel* lblStretchInFive = nullptr;
    QLabel* lblFive = nullptr;
    QLabel* lblCancelThisStretch = nullptr;
    QLabel* lblCancel = nullptr;
    QLabel* lblTimedOut = nullptr;
    QLabel* lblTimeout = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdDate = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdClose = nullptr;
    QRadioButton* optList = nullptr;
    QRadioButton* optChart = nullptr;
    QLabel* lblUser = nullptr;
    QComboBox* cboUser = nullptr;
    QLabel* lblComputer = nullptr;
    QComboBox* cboComputer = nullptr;
    QComboBox* cboBy = nullptr;
    OutcomeChartView* chtOutcomes = nullptr;
    QPushButton* cmdSaveChart = nullptr;

    // The program's state for the whole run.
    QString StatFile;
    DateRange ReportRange;
    NameFilter ReportNames;
    ActionNameTable ActionNames;

    // Refills the list and the counts from the file at path for the range.
    void FillReport(const QString& path, const DateRange& range);
    QString GetAction(int16_t nAction) const;
    // Shows the open (mode 1) or save (mode 2) dialog; the chosen path, or
    // "" after a cancel, an error or another mode.
    QString GetFileName(int16_t mode);
    // Writes the export file and tells the user it is done.
    void ExportReport(const QString& statPath, const QString& exportPath, const DateRange& range);

    // Writes the chart as it shows, as a PNG picture or an SVG drawing by
    // the path's suffix, and tells the user it is done or why it is not.
    void SaveChart(const QString& path);

    void cmdOpen_Click();
    void cmdDate_Click();
    void cmdExport_Click();
    void cmdClose_Click();
    void cmdSaveChart_Click();
    // Shows the list or the chart.
    void optList_Click();
    void optChart_Click();
    // Takes the names in the filter boxes; fills the report again when they
    // changed.
    void cboNames_Change();
    // Draws the chart in the grouping chosen.
    void cboBy_Click();

    // The grouping the chart is drawn in.
    ChartGrouping chartGrouping() const;

    bool isFilling() const { return m_model.isFilling(); }
    bool isExporting() const { return m_exporting; }
    StatReportModel& model() { return m_model; }
    ViewerDialogs& dialogs() { return m_dialogs; }
    const LangTable& language() const { return m_language; }

signals:
    void fillFinished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void showCounts();
    void setBusy(bool busy);
    void passOver();
    void offerGroupings();
    void drawChart();
    void fillNameBox(QComboBox* box, const QStringList& names);

    const Clock& m_clock;
    QString m_programFolder;
    LangTable m_language;
    StatReportModel m_model;
    ViewerDialogs m_dialogs;
    QStackedWidget* m_views = nullptr;
    ChartTexts m_chartTexts;
    // What the list shows, which the chart shows too.
    DateRange m_shownRange;
    NameFilter m_shownNames;
    bool m_chartDrawn = false; // the chart shows the last pass
    bool m_groupingChosen = false;
    bool m_busy = false;
    bool m_exporting = false;
};
