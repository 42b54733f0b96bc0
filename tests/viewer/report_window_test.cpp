/*
 * Drives the report window, its date dialog and its list model with statistics files written to a
 * temporary folder. A test writes its files first, then open() builds the window on that folder
 * and waits for the first fill. After that the test clicks buttons or calls FillReport, waits
 * again where a fill was started, and reads rows, counts and captions back. File dialogs and
 * messages go through dialogs(), which takes prepared answers and records what it was asked; the
 * date dialog is a real modal one, operated by a queued timer.
 */
#include "FakeClock.h"
#include "StatReportModel.h"
#include "TestFolders.h"
#include "UniformRowView.h"
#include "ViewerTestSupport.h"
#include "frmHistory.h"
#include "frmMain.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The list's rows as text, one line per row with its five columns.
QStringList Rows(const QAbstractItemView* view)
{
    // The cells come from the model and not from what is painted, so rows scrolled out of view are
    // included. An empty cell shows as two bars in a row.
    QStringList rows;
    const QAbstractItemModel* model = view->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Acts in the date dialog as soon as it shows modally.
void InDateDialog(std::function<void(frmHistory*)> act)
{
    // The click that opens the dialog does not return until the dialog closes, so the action must
    // be queued before that click; the timer then fires in the dialog's own event loop. A failed
    // assertion here leaves the lambda only, not the test.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<frmHistory*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(dialog);
    });
}

// googletest builds a new fixture for each test, so no test sees another's files or clock. A test
// that needs certain records at the start must write KELVARA.STT before open(), because the window
// reads that file as it starts. The window is a local of the test body, so the folder and the
// clock outlive it.
class ReportWindow : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    FakeClock clock{QDateTime(QDate(2024, 2, 15), QTime(10, 0))};

    QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
    // A failed ASSERT returns from this helper only: the test is marked as failed but goes on.
    void writeStats(const char* name, const std::vector<StatRecord>& records)
    {
        ASSERT_TRUE(WriteFileBytes(path(name), StatFileBytes(records)));
    }
    // The language file must be in place before the window is built. Passing false leaves the
    // folder as the test prepared it, with a language file of its own or with none. ASSERT cannot
    // be used in a function that returns a value, hence the EXPECT.
    std::unique_ptr<frmMain> open(bool withLanguageFile = true)
    {
        if (withLanguageFile) {
            EXPECT_TRUE(WriteTallyLanguage(folder.path()));
        }
        auto window = std::make_unique<frmMain>(clock, folder.path());
        // This comes before waitForFill runs the event loop. From here on a file dialog without a
        // prepared path counts as cancelled, and messages are recorded for the test to read.
        window->dialogs().prepareAnswers();
        waitForFill(*window);
        return window;
    }
    // Runs the event loop until the fill ends or 20 seconds have passed. It returns at once when
    // no fill is running, so it belongs after the call that starts one.
    static void waitForFill(frmMain& window)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isFilling(); }, 20000));
    }
    // The order is that of codes 1, 3, 4, 6 and 7, and the expected lists in the tests depend on
    // it.
    static QStringList counts(const frmMain& w)
    {
        return {w.lblNow->text(), w.lblOne->text(), w.lblFive->text(), w.lblCancel->text(),
                w.lblTimeout->text()};
    }
};

const QStringList kZeroCounts = {" 0", " 0", " 0", " 0", " 0"};

} // namespace

TEST_F(ReportWindow, AtStartAMissingFileIsCreatedEmptyAndEveryCountIsZero)
{
    auto window = open();
    EXPECT_EQ(window->objectName(), QStringLiteral("frmMain"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Selection Report"));
    EXPECT_TRUE(QFile::exists(path("KELVARA.STT")));
    // A file without records has no bytes at all, not even a heading.
    EXPECT_EQ(QFileInfo(path("KELVARA.STT")).size(), 0);
    EXPECT_EQ(window->StatFile, path("KELVARA.STT"));
    EXPECT_EQ(window->lstReport->model()->rowCount(), 0);
    EXPECT_EQ(window->lblDate->text(), QStringLiteral("All dates"));
    EXPECT_EQ(counts(*window), kZeroCounts);
    // TALLY.LNG of the program folder was applied to the window.
    EXPECT_EQ(window->lblTimedOut->text(), QStringLiteral("No answer"));
    EXPECT_EQ(window->cmdClose->toolTip(), QStringLiteral("Leave the report"));
    EXPECT_EQ(window->lblStretchNow->text(), QStringLiteral("Stretch Now"))
        << "unnamed controls keep their design";
}

TEST_F(ReportWindow, AnEmptyFileAndATornLastRecordListOnlyWholeRecords)
{
    ASSERT_TRUE(WriteFileBytes(path("KELVARA.STT"), QByteArray()));
    auto window = open();
    EXPECT_EQ(window->lstReport->model()->rowCount(), 0);
    EXPECT_EQ(counts(*window), kZeroCounts);

    // An interrupted write leaves part of a record at the end.
    const QByteArray whole =
        StatFileBytes({MakeRecord(Day("2024-02-03"), 0, 1), MakeRecord(Day("2024-02-04"), 0, 4)});
    // Only 100 bytes of the third record are written, less than one of its two 128-byte names
    // takes. The two whole records, with codes 1 and 4, give the counts 1, 0, 1, 0, 0.
    ASSERT_TRUE(WriteFileBytes(path("torn.stt"),
                               whole + EncodeStatRecord(MakeRecord(Day("2024-02-05"), 0, 1)).left(100)));
    // The empty range means no restriction. The same window is filled a second time, so the rows
    // of the first file must be gone as well.
    window->FillReport(path("torn.stt"), {});
    waitForFill(*window);
    EXPECT_EQ(window->lstReport->model()->rowCount(), 2);
    EXPECT_EQ(counts(*window), QStringList({" 1", " 0", " 1", " 0", " 0"}));
}

TEST_F(ReportWindow, ControlsCarryTheirNamesCaptionsAndTips)
{
    auto window = open(false); // as designed: no language file
    const QStringList headers = [&] {
        QStringList h;
        for (int c = 0; c < window->lstReport->model()->columnCount(); ++c)
            h << window->lstReport->model()->headerData(c, Qt::Horizontal).toString();
        return h;
    }();
    EXPECT_EQ(headers, QStringList({"Date", "Time", "Action", "User", "Machine"}));
    struct Button
    {
        QPushButton* button;
        const char* name;
        // The ampersand marks the shortcut letter and is part of what text() returns.
        const char* caption;
        const char* tip;
    };
    for (const Button& b :
         {Button{window->cmdOpen, "cmdOpen", "&Open", "Select the Tracker data file"},
          Button{window->cmdDate, "cmdDate", "&New Date", "Select reporting time period"},
          Button{window->cmdExport, "cmdExport", "&Export", "Export to a comma delimited file"},
          Button{window->cmdClose, "cmdClose", "Close", "Exit the Tracker report module"}}) {
        EXPECT_EQ(b.button->objectName(), QLatin1String(b.name));
        EXPECT_EQ(b.button->text(), QLatin1String(b.caption));
        EXPECT_EQ(b.button->toolTip(), QLatin1String(b.tip));
    }
    // findChild looks a widget up by its object name, so a label that was created but never named
    // fails here.
    for (const char* name :
         {"lstReport", "lblDate", "lblStretchNow", "lblNow", "lblStretchInOne", "lblOne", "lblStretchInFive",
          "lblFive", "lblCancelThisStretch", "lblCancel", "lblTimedOut", "lblTimeout"})
        EXPECT_NE(window->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(window->lblCancelThisStretch->text(), QStringLiteral("Cancel this Stretch"));
    EXPECT_EQ(window->lblTimedOut->text(), QStringLiteral("Timed Out"));
    EXPECT_EQ(window->lblNow->text(), QStringLiteral(" 0"));
}

TEST_F(ReportWindow, ColumnTitlesComeFromTheLanguageFileAndStayEnglishWhereItHasNone)
{
    struct Case
    {
        QByteArray lines;
        QStringList titles;
    };
    // The second case names two of the five columns. The third has the key but an empty text,
    // which counts as having no title, so the English one stays.
    const Case cases[] = {
        {"ColumnDate,,Datum\r\nColumnTime,,Uhrzeit\r\nColumnAction,,Aktion\r\n"
         "ColumnUser,,Benutzer\r\nColumnMachine,,Rechner\r\n",
         {"Datum", "Uhrzeit", "Aktion", "Benutzer", "Rechner"}},
        {"ColumnTime,,Heure\r\nColumnMachine,,Ordinateur\r\n",
         {"Date", "Heure", "Action", "User", "Ordinateur"}},
        {"ColumnUser,,\r\n", {"Date", "Time", "Action", "User", "Machine"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteTallyLanguage(folder.path(), TestLanguageBody() + c.lines));
        // The language file with the extra lines is already written; open(true) would replace it
        // with the standard one.
        auto window = open(false);
        const QAbstractItemModel* model = window->lstReport->model();
        QStringList titles;
        for (int column = 0; column < model->columnCount(); ++column)
            titles << model->headerData(column, Qt::Horizontal).toString();
        EXPECT_EQ(titles, c.titles) << c.lines.constData();
    }
}

TEST_F(ReportWindow, ListsEveryCodeButCountsOnlyTheFiveOutcomes)
{
    const int day = Day("2024-02-10");
    std::vector<StatRecord> records;
    // Code 1 comes three times, 6 twice, and 3, 4 and 7 once each, which makes 8 counted records
    // among 13 listed rows. The others are listed without being counted.
    const int codes[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, -1, 1, 1, 6};
    int second = 8 * 3600;
    for (const int code : codes)
        records.push_back(MakeRecord(day, second++, code, "  ann  ", "PC1   "));
    // This record carries code 1, so if day 0 slipped through, the first count would be 4 and not
    // 3.
    records.insert(records.begin() + 4, MakeRecord(0, 0, 1, "nobody", "PC0")); // day 0: never listed
    writeStats("KELVARA.STT", records);

    auto window = open();
    const QStringList rows = Rows(window->lstReport);
    EXPECT_EQ(rows, QStringList({
                        "2024-02-10|08:00:00|N/A|ann|PC1",
                        "2024-02-10|08:00:01|Stretch Now|ann|PC1",
                        "2024-02-10|08:00:02||ann|PC1",
                        "2024-02-10|08:00:03|Stretch In One|ann|PC1",
                        "2024-02-10|08:00:04|Stretch In Five|ann|PC1",
                        "2024-02-10|08:00:05||ann|PC1",
                        "2024-02-10|08:00:06|Cancel Stretch|ann|PC1",
                        "2024-02-10|08:00:07|Timed Out|ann|PC1",
                        "2024-02-10|08:00:08|N/A|ann|PC1",
                        "2024-02-10|08:00:09|N/A|ann|PC1",
                        "2024-02-10|08:00:10|Stretch Now|ann|PC1",
                        "2024-02-10|08:00:11|Stretch Now|ann|PC1",
                        "2024-02-10|08:00:12|Cancel Stretch|ann|PC1",
                    }));
    EXPECT_EQ(counts(*window), QStringList({" 3", " 1", " 1", " 2", " 1"}));
    EXPECT_EQ(window->GetAction(9), QStringLiteral("N/A"));
}

TEST_F(ReportWindow, CountsGoOnPast32767AndALongListArrivesWhole)
{
    // More rows than the list takes in one slice, so they arrive in
    // several; a damaged record in the middle splits the rows into two runs
    // of records.
    std::vector<StatRecord> records(300000, MakeRecord(Day("2024-02-10"), 0, 3));
    // One record of 300000 is spoiled and one is appended, so 300000 rows remain, 299999 of them
    // with code 3. From here on rows and records differ by one: row 150000 shows record 150001.
    records[150000] = MakeRecord(0, 0, 3);
    records.push_back(MakeRecord(Day("2024-02-11"), 0, 7, "last"));
    writeStats("KELVARA.STT", records);
    auto window = open();
    const QAbstractItemModel* model = window->lstReport->model();
    ASSERT_EQ(model->rowCount(), 300000);
    EXPECT_EQ(window->lblOne->text(), QStringLiteral(" 299999"));
    EXPECT_EQ(window->lblTimeout->text(), QStringLiteral(" 1"));
    EXPECT_EQ(model->index(299999, 2).data().toString(), QStringLiteral("Timed Out"));
    EXPECT_EQ(model->index(299999, 3).data().toString(), QStringLiteral("last"));
    EXPECT_EQ(window->model().recordAt(150000)->Day, Day("2024-02-10")) << "the damaged record is skipped";
}

TEST_F(ReportWindow, DateDialogOpensOnTheWholeCurrentMonth)
{
    // 5 and 6 are values the dialog would not choose by itself, so a write to the range while it
    // is being built would show in the check on From below.
    DateRange range{5, 6};
    const LangTable language = TestLanguage();
    frmHistory leap(range, clock, language);
    EXPECT_EQ(leap.windowTitle(), QStringLiteral("Selection Report Criteria"));
    EXPECT_EQ(leap.calDate[0]->selectedDate(), QDate(2024, 2, 1));
    EXPECT_EQ(leap.calDate[1]->selectedDate(), QDate(2024, 2, 29))
        << "February of a leap year ends on the 29th";
    EXPECT_EQ(leap.calDate[0]->objectName(), QStringLiteral("calDate"));
    // Index 0 is the calendar for the start of the range and index 1 the one for its end.
    EXPECT_EQ(leap.calDate[0]->property("index").toInt(), 0);
    EXPECT_EQ(leap.calDate[1]->property("index").toInt(), 1);
    EXPECT_EQ(leap.lblFrom->text(), QStringLiteral("From:"));
    EXPECT_EQ(leap.lblTo->text(), QStringLiteral("Until:")) << "the language file's text";
    EXPECT_EQ(leap.cmdNoDate->text(), QStringLiteral("All Dates"));

    // The dialog takes the month from the clock when it is built, so the clock is moved before the
    // second dialog is made.
    clock.set(QDateTime(QDate(2023, 2, 15), QTime(10, 0)));
    frmHistory common(range, clock, LangTable());
    EXPECT_EQ(common.calDate[1]->selectedDate(), QDate(2023, 2, 28));
    EXPECT_EQ(range.From, 5) << "loading the dialog changes no range";
    EXPECT_EQ(common.lblTo->text(), QStringLiteral("To:")) << "as designed without texts";
}

TEST_F(ReportWindow, DateDialogsCalendarsShowWholeDayNamesInEveryLanguage)
{
    // The dialog is as narrow as its buttons allow; the calendars' columns
    // must still hold the day names of the desktop's language.
    const QLocale before;
    for (const char* name : {"de_DE", "fr_FR", "es_ES", "nl_NL", "en_US"}) {
        // The default locale holds for the whole process and is picked up by widgets made after it
        // is set, so the dialog is built anew for each language.
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        DateRange range;
        frmHistory dialog(range, clock, LangTable());
        dialog.show();
        // Column widths are settled by the layout, so they are measured only once the dialog is on
        // screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        for (QCalendarWidget* calendar : dialog.calDate) {
            const auto* days = calendar->findChild<QTableView*>();
            ASSERT_NE(days, nullptr);
            const QFontMetrics metrics(days->font());
            for (int column = 0; column < 7; ++column) {
                // The calendar's inner table keeps the day names as its first row of cells and not
                // in a header. Columns 0 to 6 are the seven days as long as no column of week
                // numbers is shown.
                const QString header = days->model()->index(0, column).data().toString();
                EXPECT_FALSE(header.isEmpty());
                // The cell keeps a margin of a few pixels on either side.
                EXPECT_GE(days->columnWidth(column), metrics.horizontalAdvance(header) + 8)
                    << name << " " << qPrintable(header);
            }
        }
    }
    QLocale::setDefault(before);
}

TEST_F(ReportWindow, ARangeListsBothEndsInclusiveAndAllDatesListsEverything)
{
    // The records lie on both ends of February and one day outside each. The one on the 29th is at
    // second 86399, the last of its day, so an end taken as midnight would lose it.
    writeStats("KELVARA.STT", {
                                  MakeRecord(Day("2024-01-31"), 0, 1, "before"),
                                  MakeRecord(Day("2024-02-01"), 0, 1, "first"),
                                  MakeRecord(Day("2024-02-29"), 86399, 3, "last"),
                                  MakeRecord(Day("2024-03-01"), 0, 4, "after"),
                              });
    auto window = open();
    ASSERT_EQ(window->lstReport->model()->rowCount(), 4);

    // The clock stands in February 2024 and the dialog opens on that whole month, so OK alone
    // gives 1 to 29 February.
    InDateDialog([](frmHistory* d) { QTest::mouseClick(d->cmdOK, Qt::LeftButton); });
    window->cmdDate->click();
    waitForFill(*window);
    EXPECT_EQ(window->ReportRange.From, Day("2024-02-01"));
    EXPECT_EQ(window->ReportRange.To, Day("2024-02-29"));
    EXPECT_EQ(Rows(window->lstReport), QStringList({"2024-02-01|00:00:00|Stretch Now|first|PC1",
                                                    "2024-02-29|23:59:59|Stretch In One|last|PC1"}));
    EXPECT_EQ(window->lblDate->text(), QStringLiteral("From 2024-02-01 To 2024-02-29"));
    EXPECT_EQ(counts(*window), QStringList({" 1", " 1", " 0", " 0", " 0"}));

    // One day: From = To.
    InDateDialog([](frmHistory* d) {
        d->calDate[0]->setSelectedDate(QDate(2024, 3, 1));
        d->calDate[1]->setSelectedDate(QDate(2024, 3, 1));
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    // 1 March is not among the rows listed now, so the row can only come from reading the file
    // again.
    window->cmdDate->click();
    waitForFill(*window);
    EXPECT_EQ(Rows(window->lstReport), QStringList({"2024-03-01|00:00:00|Stretch In Five|after|PC1"}));

    InDateDialog([](frmHistory* d) { QTest::mouseClick(d->cmdNoDate, Qt::LeftButton); });
    window->cmdDate->click();
    waitForFill(*window);
    // All Dates answers with a From of -1, which is settled to 0 before the list is filled.
    EXPECT_EQ(window->ReportRange.From, 0);
    EXPECT_EQ(window->lstReport->model()->rowCount(), 4);
    EXPECT_EQ(window->lblDate->text(), QStringLiteral("All dates"));
}

TEST_F(ReportWindow, CancelLeavesTheListButTheRangeNowMeansAllDates)
{
    writeStats("KELVARA.STT", {MakeRecord(Day("2024-01-31"), 0, 1), MakeRecord(Day("2024-02-05"), 0, 1)});
    auto window = open();
    // A range is set first so that the list, the caption and ReportRange all have something to
    // lose when Cancel follows.
    InDateDialog([](frmHistory* d) { QTest::mouseClick(d->cmdOK, Qt::LeftButton); });
    window->cmdDate->click();
    waitForFill(*window);
    ASSERT_EQ(window->lstReport->model()->rowCount(), 1);

    // Cancel answers 0 and 0, which starts no fill. The list and its caption still show February
    // while ReportRange already means all dates, so an export or another opened file would then
    // take every listed day.
    InDateDialog([](frmHistory* d) { QTest::mouseClick(d->cmdCancel, Qt::LeftButton); });
    window->cmdDate->click();
    EXPECT_FALSE(window->isFilling()) << "Cancel fills nothing";
    EXPECT_EQ(window->lstReport->model()->rowCount(), 1);
    EXPECT_EQ(window->lblDate->text(), QStringLiteral("From 2024-02-01 To 2024-02-29"));
    EXPECT_EQ(window->ReportRange.From, 0);
    EXPECT_EQ(window->ReportRange.To, 0);
}

TEST_F(ReportWindow, ClosingTheDateDialogByItsFrameShowsTheRangeSetBefore)
{
    writeStats("KELVARA.STT", {MakeRecord(Day("2024-01-31"), 0, 1), MakeRecord(Day("2024-02-05"), 0, 1)});
    auto window = open();
    // Setting the member fills nothing by itself; the list still holds both records until the
    // dialog closes.
    window->ReportRange = {Day("2024-01-31"), Day("2024-01-31")};
    InDateDialog([](frmHistory* d) {
        d->calDate[0]->setSelectedDate(QDate(2024, 2, 5)); // not taken: no button is pressed
        d->close();
    });
    // Closing the frame leaves the range as it was. Its From is not 0, so that counts as an answer
    // and the list is filled with the one record of 31 January.
    window->cmdDate->click();
    waitForFill(*window);
    EXPECT_EQ(window->ReportRange.From, Day("2024-01-31"));
    EXPECT_EQ(Rows(window->lstReport), QStringList({"2024-01-31|00:00:00|Stretch Now|ann|PC1"}));

    // With From at 0 the same closing counts as no answer. The one row of the earlier range stays,
    // although ReportRange no longer restricts anything.
    window->ReportRange = {};
    InDateDialog([](frmHistory* d) { d->close(); });
    window->cmdDate->click();
    EXPECT_FALSE(window->isFilling()) << "with no range set, nothing happens";
    EXPECT_EQ(window->lstReport->model()->rowCount(), 1);
}

TEST_F(ReportWindow, OpenShowsTheChosenFileWithTheLastRangeAndCancelChangesNothing)
{
    writeStats("other.stt",
               {MakeRecord(Day("2024-02-03"), 0, 6, "x"), MakeRecord(Day("2024-05-03"), 0, 6, "y")});
    auto window = open();
    window->ReportRange = {Day("2024-02-01"), Day("2024-02-29")};

    window->cmdOpen->click(); // no prepared answer: the dialog is cancelled
    EXPECT_EQ(window->StatFile, path("KELVARA.STT"));
    EXPECT_FALSE(window->isFilling());

    // The prepared path answers the next file dialog, so it has to be set before the click.
    window->dialogs().prepareFileAnswer(path("other.stt"));
    window->cmdOpen->click();
    waitForFill(*window);
    EXPECT_EQ(window->StatFile, path("other.stt"));
    // The range set before opening holds for the new file too: the record of February is listed,
    // the one of May is not.
    EXPECT_EQ(Rows(window->lstReport), QStringList({"2024-02-03|00:00:00|Cancel Stretch|x|PC1"}));
    EXPECT_EQ(window->lblCancel->text(), QStringLiteral(" 1"));

    // The requests are kept in the order they were made, so the last one belongs to the click that
    // was answered.
    const ViewerDialogs::FileRequest request = window->dialogs().fileRequests().back();
    EXPECT_EQ(request.mode, ViewerDialogs::FileMode::Open);
    EXPECT_EQ(request.folder, folder.path());
    EXPECT_EQ(request.defaultSuffix, QStringLiteral("STT"));
    EXPECT_EQ(request.filter, QStringLiteral("Statistics Files (*.stt);;All Files (*)"));
    EXPECT_TRUE(window->dialogs().messages().empty());
}

TEST_F(ReportWindow, AFileThatCannotBeOpenedEmptiesTheListAndKeepsTheLabels)
{
    writeStats("KELVARA.STT", {MakeRecord(Day("2024-02-03"), 0, 1)});
    auto window = open();
    // The failure shows at once, without a fill being started, so there is nothing to wait for.
    // The list is emptied, but the caption and the counts are still those of the first fill and
    // not of the range passed here.
    window->FillReport(path("no-such-folder/x.stt"), {Day("2024-02-01"), Day("2024-02-02")});
    EXPECT_FALSE(window->isFilling());
    EXPECT_EQ(window->lstReport->model()->rowCount(), 0);
    EXPECT_EQ(window->lblDate->text(), QStringLiteral("All dates"));
    EXPECT_EQ(window->lblNow->text(), QStringLiteral(" 1"));
    // Qt returns null here only when each override cursor set has been restored, so the failing
    // path must undo it too.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy pointer is gone";
}

TEST_F(ReportWindow, ExportWritesTheRangeAndSaysSo)
{
    writeStats("KELVARA.STT", {
                                  MakeRecord(Day("2024-02-03"), 9 * 3600, 3, "ann", "PC1"),
                                  MakeRecord(Day("2024-02-04"), 10 * 3600, 7, "Doe, Jane", "PC2"),
                                  MakeRecord(Day("2024-03-04"), 10 * 3600, 1, "later", "PC2"),
                              });
    auto window = open();
    // The range is changed without filling the list, so the three rows stay listed while the
    // export goes by ReportRange and writes two.
    window->ReportRange = {Day("2024-02-01"), Day("2024-02-29")};
    window->dialogs().prepareFileAnswer(path("out.csv"));
    window->cmdExport->click();
    // The code is written both as a number and as its name. Names go out as they are, without
    // quotes, so the second line has seven parts between its commas where the first has six. Lines
    // end in CR LF.
    EXPECT_EQ(ReadFileBytes(path("out.csv")),
              QByteArray("2024-02-03,09:00:00,3,Stretch In One,ann,PC1\r\n"
                         "2024-02-04,10:00:00,7,Timed Out,Doe, Jane,PC2\r\n"));
    ASSERT_TRUE(window->dialogs().lastMessage());
    EXPECT_EQ(window->dialogs().lastMessage()->title, QStringLiteral("File Export"));
    EXPECT_EQ(window->dialogs().lastMessage()->text, QStringLiteral("The file has been exported."));
    EXPECT_EQ(window->dialogs().lastMessage()->icon, QMessageBox::Information);
    EXPECT_EQ(window->lstReport->model()->rowCount(), 3) << "the export leaves the list as it was";
    EXPECT_TRUE(window->cmdExport->isEnabled());

    const ViewerDialogs::FileRequest request = window->dialogs().fileRequests().back();
    EXPECT_EQ(request.mode, ViewerDialogs::FileMode::Save);
    EXPECT_EQ(request.folder, folder.path());
    EXPECT_EQ(request.defaultSuffix, QStringLiteral("CSV"));
    EXPECT_EQ(request.filter, QStringLiteral("Comma Delimited (*.csv)"));
}

TEST_F(ReportWindow, AnEmptyRangeStillExportsAnEmptyFile)
{
    writeStats("KELVARA.STT", {MakeRecord(Day("2024-02-03"), 0, 1)});
    auto window = open();
    window->ReportRange = {Day("2030-01-01"), Day("2030-01-02")};
    window->dialogs().prepareFileAnswer(path("out.csv"));
    // No matching record is not a failure: the file is created with zero bytes and the same
    // message title appears as after a full export.
    window->cmdExport->click();
    EXPECT_TRUE(QFile::exists(path("out.csv")));
    EXPECT_EQ(ReadFileBytes(path("out.csv")), QByteArray());
    ASSERT_TRUE(window->dialogs().lastMessage());
    EXPECT_EQ(window->dialogs().lastMessage()->title, QStringLiteral("File Export"));
}

TEST_F(ReportWindow, CancelledOrFailedExportsShowNoSuccess)
{
    writeStats("KELVARA.STT", {MakeRecord(Day("2024-02-03"), 0, 1)});
    auto window = open();
    window->cmdExport->click(); // cancelled
    EXPECT_TRUE(window->dialogs().messages().empty());

    // A folder that does not exist: the export file cannot be opened, which
    // passes without a message.
    window->dialogs().prepareFileAnswer(path("missing/out.csv"));
    window->cmdExport->click();
    // The whole list of messages must be empty, so an error message would fail here just as a
    // report of success would.
    EXPECT_TRUE(window->dialogs().messages().empty());
    EXPECT_FALSE(QFile::exists(path("missing/out.csv")));
}

TEST_F(ReportWindow, ExportingOverTheStatisticsFileIsRefusedWithAMessage)
{
    writeStats("KELVARA.STT", {MakeRecord(Day("2024-02-03"), 0, 1)});
    // The bytes are taken before the window opens, so the comparison below covers the start of the
    // window as well as the export.
    const QByteArray records = ReadFileBytes(path("KELVARA.STT"));
    auto window = open();
    window->dialogs().prepareFileAnswer(path("KELVARA.STT"));
    // The refusal has to come before the file is opened for writing, since that would cut off the
    // very records the export is about to read.
    window->cmdExport->click();
    EXPECT_EQ(ReadFileBytes(path("KELVARA.STT")), records);
    ASSERT_TRUE(window->dialogs().lastMessage());
    EXPECT_EQ(window->dialogs().lastMessage()->title, QStringLiteral("Tracker"));
    EXPECT_TRUE(window->dialogs().lastMessage()->text.startsWith(QStringLiteral("Error - ")));
}

TEST_F(ReportWindow, ADialogErrorIsReportedAndGivesNoPath)
{
    auto window = open();
    // The answer holds a path, an error number and its description. The number and the description
    // make up the message, and the caller gets an empty path.
    window->dialogs().prepareFileAnswer(
        ViewerDialogs::FileAnswer{QString(), 20996, QStringLiteral("Bad filter")});
    EXPECT_EQ(window->GetFileName(2), QString());
    ASSERT_TRUE(window->dialogs().lastMessage());
    EXPECT_EQ(window->dialogs().lastMessage()->title, QStringLiteral("Tracker"));
    EXPECT_EQ(window->dialogs().lastMessage()->text, QStringLiteral("Error 20996 - Bad filter"));

    // A cancelled dialog and a mode without one both give an empty path; only the number of
    // requests tells them apart.
    const size_t asked = window->dialogs().fileRequests().size();
    EXPECT_EQ(window->GetFileName(3), QString());
    EXPECT_EQ(window->dialogs().fileRequests().size(), asked) << "another mode shows no dialog";
}

TEST_F(ReportWindow, CloseEndsTheWindow)
{
    auto window = open();
    // A window that was never shown is not visible anyway, so without this the last check would
    // prove nothing.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->cmdClose->click();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ReportWindow, RowsArriveInSlicesInFileOrderAsTheyLieInTheFile)
{
    std::vector<StatRecord> records;
    // Every seventh record has day 0 and the others spread over 40 days, 26 of which lie in the
    // range below. About 5000 * 6/7 * 26/40, or some 2790, are kept, scattered over the file in
    // many short runs.
    for (int i = 0; i < 5000; ++i)
        records.push_back(MakeRecord(i % 7 == 3 ? 0 : Day("2024-02-01") + i % 40, i, i % 9,
                                     "user" + QByteArray::number(i / 50 % 13)));
    writeStats("KELVARA.STT", records);
    const DateRange range{Day("2024-02-05"), Day("2024-03-01")};
    const ActionNameTable names = LoadActionNames(TestLanguage());
    // The expected rows are built straight from the records in file order, so a row that is lost,
    // doubled or moved by the model shows up.
    QStringList expected;
    for (const StatRecord& r : records)
        if (KeepsRecord(range, r.Day))
            expected << QString::fromLatin1(Num2Date(r.Day) + '|' + Num2Time(r.Seconds)) + '|' +
                            GetAction(names, r.Action) + '|' + QString::fromLatin1(TrimmedName(r.UserName)) +
                            "|PC1";
    // Guards the test itself: with too few rows there would be hardly any slices to check.
    ASSERT_GT(expected.size(), 2000);

    // The model is used without a window here, so that the slice size can be set small and each
    // insertion watched.
    StatReportModel model;
    model.setActionNames(names);
    model.setRowsPerInsert(300);
    std::vector<std::pair<int, int>> slices;
    // The connection is made before fill(), so that no insertion goes unseen.
    QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) { slices.emplace_back(first, last); });
    ASSERT_TRUE(model.fill(path("KELVARA.STT"), range));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isFilling(); }, 20000));

    ASSERT_FALSE(slices.empty());
    // The integer division gives the fewest full slices possible; more are allowed, since a slice
    // may be shorter than 300.
    EXPECT_GE(slices.size(), static_cast<size_t>(expected.size() / 300));
    // next holds the row at which the following slice must start. Together with the comparison
    // with expected.size() after the loop, this rules out gaps and overlaps.
    int next = 0;
    for (const auto& [first, last] : slices) {
        EXPECT_EQ(first, next) << "slices follow one another";
        EXPECT_LE(last - first + 1, 300);
        next = last + 1;
    }
    EXPECT_EQ(next, expected.size());
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model.columnCount(); ++c)
            cells << model.index(r, c).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    EXPECT_EQ(rows, expected);
}

TEST_F(ReportWindow, TheListScrollsSelectsAndFindsRowsByPosition)
{
    std::vector<StatRecord> records;
    for (int i = 0; i < 1000; ++i)
        records.push_back(MakeRecord(Day("2024-02-01"), i, 1, "u" + QByteArray::number(i)));
    writeStats("KELVARA.STT", records);
    auto window = open();
    // The window is far too low for 1000 rows, so the list has to scroll.
    window->resize(700, 500);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    UniformRowView* list = window->lstReport;
    QAbstractItemModel* model = list->model();
    ASSERT_EQ(model->rowCount(), 1000);

    // A row's place on screen and the row at that place agree.
    for (const int row : {0, 1, 5}) {
        const QModelIndex index = model->index(row, 3);
        EXPECT_EQ(list->indexAt(list->visualRect(index).center()), index) << row;
    }
    // A click selects the whole row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(model->index(2, 1)).center());
    EXPECT_EQ(list->currentIndex().row(), 2);
    // selectedRows() counts only rows that are selected in all their columns, so the click on
    // column 1 must have taken in the others.
    EXPECT_EQ(list->selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(list->selectionModel()->isRowSelected(2, {}));
    // End goes to the last row and scrolls it into view; Home back.
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(list->currentIndex().row(), 999);
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(list->currentIndex())));
    // The way from row to place and back is tried again at the end of the list, where a scroll
    // offset left out of one direction would show.
    EXPECT_EQ(list->indexAt(list->visualRect(model->index(999, 0)).center()).data().toString(),
              QStringLiteral("2024-02-01"));
    QTest::keyClick(list, Qt::Key_Home);
    EXPECT_EQ(list->currentIndex().row(), 0);
    EXPECT_EQ(list->topRow(), 0);
    QTest::keyClick(list, Qt::Key_PageDown);
    // How many rows make a page depends on the height of the font, so only a lower bound is
    // checked.
    EXPECT_GT(list->currentIndex().row(), 5);
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(list->currentIndex())));
}
