/*
 * Drives a real main window against files in a temporary folder and reads the results back from
 * its chart, list and labels. A test usually writes a statistics file first and then opens the
 * window, which reads that file by itself. Filling goes on while the event loop runs, so a change
 * that starts a fill is followed by waitForFill before its results are compared. Answers to file
 * dialogs are prepared before the click that asks for them. The chart is checked at two levels:
 * the values held by its series and axes, and the items or pixels really drawn.
 */
#include "DayTally.h"
#include "FakeClock.h"
#include "OutcomeChart.h"
#include "TestFolders.h"
#include "ViewerTestSupport.h"
#include "frmMain.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QComboBox>
#include <QFile>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedBarSeries>
#include <QStandardItemModel>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <map>

namespace {

class ChartWindow : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    FakeClock clock{QDateTime(QDate(2024, 2, 15), QTime(10, 0))};

    QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
    // Has to run before open() when the window should find records at its start. The assertion
    // ends this helper and not the calling test, which goes on to its own checks.
    void writeStats(const std::vector<StatRecord>& records, const char* name = "KELVARA.STT")
    {
        ASSERT_TRUE(WriteFileBytes(path(name), StatFileBytes(records)));
    }
    // The language file must be in place before the window is built, and the wait means that
    // callers get a window whose first fill is over. EXPECT is used because ASSERT cannot leave a
    // function that returns a value.
    std::unique_ptr<frmMain> open()
    {
        EXPECT_TRUE(WriteTallyLanguage(folder.path()));
        auto window = std::make_unique<frmMain>(clock, folder.path());
        window->dialogs().prepareAnswers();
        waitForFill(*window);
        return window;
    }
    static void waitForFill(frmMain& window)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isFilling(); }, 20000));
    }
    // Clicks the real button, so the window has to be on the screen first. The last line lets the
    // chart handle the events the switch has queued before a caller measures it.
    static void showChart(frmMain& window)
    {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(window.optChart, Qt::LeftButton);
        QApplication::processEvents();
    }
    // The chart can hold stacked bars and a line together, so the cast picks the series by type.
    // Null when the chart has no bars, as after a fill without records.
    static QStackedBarSeries* bars(frmMain& window)
    {
        for (QAbstractSeries* series : window.chtOutcomes->chart()->series())
            if (auto* stacked = qobject_cast<QStackedBarSeries*>(series))
                return stacked;
        return nullptr;
    }
    static QLineSeries* line(frmMain& window)
    {
        for (QAbstractSeries* series : window.chtOutcomes->chart()->series())
            if (auto* taken = qobject_cast<QLineSeries*>(series))
                return taken;
        return nullptr;
    }
    // The values of the chart per bar set, by the set's legend name.
    static std::map<QString, QList<qreal>> values(frmMain& window)
    {
        std::map<QString, QList<qreal>> byName;
        if (QStackedBarSeries* series = bars(window))
            for (QBarSet* set : series->barSets()) {
                QList<qreal>& v = byName[set->label()];
                for (int i = 0; i < set->count(); ++i)
                    v << set->at(i);
            }
        return byName;
    }
    // Gives the full list of captions even when a sparser QCategoryAxis is on the chart as well,
    // since that class is no QBarCategoryAxis and the cast passes over it.
    static QStringList categories(frmMain& window)
    {
        for (QAbstractAxis* axis : window.chtOutcomes->chart()->axes(Qt::Horizontal))
            if (auto* c = qobject_cast<QBarCategoryAxis*>(axis))
                return c->categories();
        return {};
    }
    // The bars drawn in the plot area: rectangles of a set's colour that
    // have a height.
    static int drawnBars(frmMain& window)
    {
        QChart* chart = window.chtOutcomes->chart();
        QList<QColor> colours;
        if (QStackedBarSeries* series = bars(window))
            for (QBarSet* set : series->barSets())
                colours << set->color();
        // A margin of one pixel keeps bars that touch the edge of the plot from falling out
        // through rounding.
        const QRectF plot = chart->plotArea().adjusted(-1, -1, 1, 1);
        int count = 0;
        for (QGraphicsItem* item : chart->scene()->items()) {
            auto* rect = qgraphicsitem_cast<QGraphicsRectItem*>(item);
            if (!rect || !rect->isVisible())
                continue;
            const QRectF drawn = rect->sceneBoundingRect();
            // Parts with a count of 0 have no height, and the colour test leaves out rectangles in
            // the plot that belong to no bar set.
            if (drawn.height() > 1.5 && plot.contains(drawn) && colours.contains(rect->brush().color()))
                ++count;
        }
        return count;
    }
};

// Ten records, nine of them usable; the one with day 0 must show up in no list, count or name box.
// ann has five (codes 1, 3, 1, 4, 1) and bob four (6, 7, 9, 1); PC1 has four and PC2 five.
std::vector<StatRecord> FirstWeekOfFebruary()
{
    // Thursday 1 February to Wednesday 7 February 2024.
    return {
        MakeRecord(Day("2024-02-01"), 9 * 3600, 1, "ann", "PC1"),
        MakeRecord(Day("2024-02-01"), 10 * 3600, 3, "ann", "PC1"),
        MakeRecord(Day("2024-02-01"), 10 * 3600 + 60, 1, "ann", "PC1"),
        MakeRecord(Day("2024-02-01"), 11 * 3600, 6, "bob", "PC2"),
        MakeRecord(Day("2024-02-02"), 9 * 3600, 7, "bob", "PC2"),
        MakeRecord(0, 0, 1, "damaged", "PC1"),
        MakeRecord(Day("2024-02-05"), 9 * 3600, 4, "ann", "PC2"),
        MakeRecord(Day("2024-02-05"), 9 * 3600 + 300, 1, "ann", "PC2"),
        MakeRecord(Day("2024-02-05"), 10 * 3600, 9, "bob", "PC2"),
        MakeRecord(Day("2024-02-07"), 9 * 3600, 1, "bob", "PC1"),
    };
}

DateRange FirstWeek()
{
    return {Day("2024-02-01"), Day("2024-02-07")};
}

} // namespace

TEST_F(ChartWindow, DrawsOneStackedBarPerDayWithTheCountsAndTheShareTaken)
{
    writeStats(FirstWeekOfFebruary());
    auto window = open();
    window->FillReport(window->StatFile, FirstWeek());
    waitForFill(*window);
    showChart(*window);

    EXPECT_TRUE(window->optChart->isChecked());
    EXPECT_TRUE(window->chtOutcomes->isVisible());
    EXPECT_FALSE(window->lstReport->isVisible());
    // The days without records, 3, 4 and 6 February, keep their places, so a value's index is its
    // day counted from the 1st.
    EXPECT_EQ(categories(*window), QStringList({"2024-02-01", "2024-02-02", "2024-02-03", "2024-02-04",
                                                "2024-02-05", "2024-02-06", "2024-02-07"}));
    const std::map<QString, QList<qreal>> expected = {
        {"Stretch Now", {2, 0, 0, 0, 1, 0, 1}},     {"Stretch In One", {1, 0, 0, 0, 0, 0, 0}},
        {"Stretch In Five", {0, 0, 0, 0, 1, 0, 0}}, {"Cancel Stretch", {1, 0, 0, 0, 0, 0, 0}},
        {"Timed Out", {0, 1, 0, 0, 0, 0, 0}},       {"Other codes", {0, 0, 0, 0, 1, 0, 0}},
    };
    EXPECT_EQ(values(*window), expected) << "no action has no bars here, so it has no set";
    // Nine records make eight parts, because the two begun on 1 February share one.
    EXPECT_EQ(drawnBars(*window), 8) << "one drawn part of a bar per count above 0";

    // The share of breaks taken: 2 of 3 that ended, none of 1, 1 of 1, 1 of 1;
    // days where no reminder ended have no point.
    QLineSeries* taken = line(*window);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->name(), QStringLiteral("Breaks taken"));
    // A point's x is the index of its bar, so 5 February lies at 4. On 1 February two began and
    // one was cancelled, which gives 200 / 3. QPointF compares with a tolerance, so that fraction
    // needs no rounding here.
    const QList<QPointF> points = taken->points();
    ASSERT_EQ(points.size(), 4);
    EXPECT_EQ(points[0], QPointF(0, 200.0 / 3));
    EXPECT_EQ(points[1], QPointF(1, 0));
    EXPECT_EQ(points[2], QPointF(4, 100));
    EXPECT_EQ(points[3], QPointF(6, 100));

    // Pointing at a part of a bar tells its figures.
    QBarSet* fives = nullptr;
    for (QBarSet* set : bars(*window)->barSets())
        if (set->label() == QLatin1String("Stretch In Five"))
            fives = set;
    ASSERT_NE(fives, nullptr);
    EXPECT_EQ(window->chtOutcomes->toolTipFor(4, fives),
              QStringLiteral("2024-02-05\nStretch In Five: 1\nAll outcomes: 3\nBreaks taken: 100 %"));
    EXPECT_EQ(window->chtOutcomes->toolTipFor(7, fives), QString());
    // The tooltip stays when the view's own tooltip event comes after the
    // pointer rests on the bar.
    emit bars(*window)->hovered(true, 4, fives);
    // The view gets its tooltip events through the viewport, so the event goes there; the text
    // shown by hovering must still stand afterwards.
    QWidget* viewport = window->chtOutcomes->viewport();
    const QPoint inside = viewport->rect().center();
    QHelpEvent help(QEvent::ToolTip, inside, viewport->mapToGlobal(inside));
    QApplication::sendEvent(viewport, &help);
    EXPECT_EQ(QToolTip::text(), window->chtOutcomes->toolTipFor(4, fives));
    emit bars(*window)->hovered(false, 4, fives);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000));
    EXPECT_EQ(window->chtOutcomes->chart()->title(), QStringLiteral("From 2024-02-01 To 2024-02-07"));
    EXPECT_EQ(window->chtOutcomes->message(), QString());

    // By week (weeks begin on Monday in the tests' locale), without reading
    // the file again.
    window->cboBy->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt keeps for choices by the user, so the
    // signal is sent by hand. Index 1 is the grouping by week.
    emit window->cboBy->activated(1);
    EXPECT_FALSE(window->isFilling());
    // The range cuts the first week to Thursday to Sunday, 1 to 4 February; the second runs from
    // Monday the 5th to the 7th.
    EXPECT_EQ(categories(*window), QStringList({"2024-02-01", "2024-02-05"}));
    EXPECT_EQ(values(*window).at("Stretch Now"), QList<qreal>({2, 2}));
    // Four kinds in the first week (begun, one, cancelled, timed out) and three in the second
    // (begun, five, other).
    EXPECT_EQ(drawnBars(*window), 7);

    QTest::mouseClick(window->optList, Qt::LeftButton);
    EXPECT_TRUE(window->lstReport->isVisible());
    EXPECT_FALSE(window->chtOutcomes->isVisible());
}

TEST_F(ChartWindow, SwitchingBetweenListAndChartReadsTheFileOnlyWhenTheRangeChanges)
{
    writeStats(FirstWeekOfFebruary());
    auto window = open();
    ASSERT_EQ(window->lstReport->model()->rowCount(), 9);

    // Records appended after the pass are not drawn until the next fill.
    std::vector<StatRecord> more = FirstWeekOfFebruary();
    more.push_back(MakeRecord(Day("2024-02-07"), 12 * 3600, 6, "late", "PC1"));
    writeStats(more);
    showChart(*window);
    EXPECT_FALSE(window->isFilling()) << "the chart comes from the pass that filled the list";
    EXPECT_FALSE(values(*window).count("Cancel Stretch") && values(*window).at("Cancel Stretch").contains(2));
    // The late record would add a 1 in the last place, for 7 February.
    EXPECT_EQ(values(*window).at("Cancel Stretch"), QList<qreal>({1, 0, 0, 0, 0, 0, 0}));
    QTest::mouseClick(window->optList, Qt::LeftButton);
    QTest::mouseClick(window->optChart, Qt::LeftButton);
    // Checked without waiting, so a fill started by either click would be noticed.
    EXPECT_FALSE(window->isFilling());
    EXPECT_EQ(window->lstReport->model()->rowCount(), 9);

    // A new range reads the file again, and the chart shows it at once.
    window->FillReport(window->StatFile, FirstWeek());
    waitForFill(*window);
    EXPECT_EQ(window->lstReport->model()->rowCount(), 10);
    EXPECT_EQ(values(*window).at("Cancel Stretch"), QList<qreal>({1, 0, 0, 0, 0, 0, 1}));
}

TEST_F(ChartWindow, NameFiltersNarrowTheListTheCountsTheChartAndTheExportAlike)
{
    writeStats(FirstWeekOfFebruary());
    auto window = open();
    EXPECT_EQ(window->cboUser->count(), 3);
    EXPECT_EQ(window->cboUser->itemText(1), QStringLiteral("ann"));
    EXPECT_EQ(window->cboUser->itemText(2), QStringLiteral("bob"));
    EXPECT_EQ(window->cboComputer->itemText(2), QStringLiteral("PC2"));
    EXPECT_EQ(window->cboUser->itemText(0), QString()) << "the empty name stands for everyone";

    struct Case
    {
        const char* user;
        const char* computer;
        int rows;
        QStringList counts; // now, one, five, cancel, timed out
        qreal chartTotal;
        int exportLines;
    };
    // Rows and bars can exceed the sum of the labels: PC2 has five records, but its code 9 has no
    // label, so the labels add up to 4. The same holds for the last case, with 9 rows and 8 in the
    // labels.
    const Case cases[] = {
        {"ANN", "", 5, {" 3", " 1", " 1", " 0", " 0"}, 5, 5},
        {"ann", "pc2", 2, {" 1", " 0", " 1", " 0", " 0"}, 2, 2},
        {"", "PC2", 5, {" 1", " 0", " 1", " 1", " 1"}, 5, 5}, // and code 9
        {"nobody", "", 0, {" 0", " 0", " 0", " 0", " 0"}, 0, 0},
        {"", "", 9, {" 4", " 1", " 1", " 1", " 1"}, 9, 9},
    };
    showChart(*window);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "@" + c.computer);
        // Text set from code does not make a line edit report editingFinished, so the test sends
        // it. Both names are set before the wait, so the second change may come while the fill for
        // the first still runs, and the result must belong to the last.
        window->cboUser->setEditText(QString::fromLatin1(c.user));
        emit window->cboUser->lineEdit()->editingFinished();
        window->cboComputer->setEditText(QString::fromLatin1(c.computer));
        emit window->cboComputer->lineEdit()->editingFinished();
        waitForFill(*window);

        EXPECT_EQ(window->lstReport->model()->rowCount(), c.rows);
        EXPECT_EQ(QStringList({window->lblNow->text(), window->lblOne->text(), window->lblFive->text(),
                               window->lblCancel->text(), window->lblTimeout->text()}),
                  c.counts);
        qreal total = 0;
        for (const auto& [name, v] : values(*window))
            for (const qreal value : v)
                total += value;
        EXPECT_EQ(total, c.chartTotal);

        window->dialogs().prepareFileAnswer(path("out.csv"));
        window->cmdExport->click();
        // The file has a line per record and no heading, so nobody gives 0 lines. The same path is
        // used each time, so that 0 also shows that the five lines of the case before are gone.
        EXPECT_EQ(ReadFileBytes(path("out.csv")).count("\r\n"), c.exportLines);
    }
    EXPECT_EQ(window->cboUser->count(), 3) << "the names offered are those of all records in the dates";
}

TEST_F(ChartWindow, WithoutRecordsTheChartSaysSoInsteadOfStayingBlank)
{
    struct Case
    {
        const char* label;
        QByteArray file;
        DateRange range;
    };
    // The torn case takes the first 200 bytes of this, less than a whole record, which must not be
    // read as one.
    const QByteArray oneRecord = StatFileBytes({MakeRecord(Day("2024-02-03"), 0, 1)});
    const Case cases[] = {
        {"an empty file", QByteArray(), {}},
        {"one torn record", oneRecord.left(200), {}},
        {"a range without records", oneRecord, {Day("2024-03-01"), Day("2024-03-31")}},
        {"only damaged days", StatFileBytes({MakeRecord(0, 0, 1), MakeRecord(-1, 0, 3)}), {}},
    };
    auto window = open();
    showChart(*window);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(WriteFileBytes(path("case.stt"), c.file));
        window->FillReport(path("case.stt"), c.range);
        waitForFill(*window);
        EXPECT_TRUE(window->chtOutcomes->chart()->series().isEmpty());
        EXPECT_EQ(window->chtOutcomes->message(), QStringLiteral("No records in these dates"));
        EXPECT_EQ(window->chtOutcomes->chart()->title(), window->lblDate->text());
        // Something is drawn: the letters of the title and the message.
        const QImage shot = window->chtOutcomes->grab().toImage();
        // A pixel near the lower right corner stands for the background; the loops then look at
        // about one pixel in four, and more than 50 must differ from it.
        const QRgb background = shot.pixel(shot.width() - 2, shot.height() - 2);
        int drawn = 0;
        for (int y = 0; y < shot.height(); y += 2)
            for (int x = 0; x < shot.width(); x += 2)
                drawn += shot.pixel(x, y) != background ? 1 : 0;
        EXPECT_GT(drawn, 50);
    }
}

TEST_F(ChartWindow, SavesThePictureAsPngOrSvgAndRefusesWhatItMustNotWrite)
{
    writeStats(FirstWeekOfFebruary());
    const QByteArray records = ReadFileBytes(path("KELVARA.STT"));
    auto window = open();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    window->dialogs().prepareFileAnswer(path("chart.png"));
    // The list is in front at this point, so the chart has to be painted for the file without
    // being on the screen.
    window->cmdSaveChart->click();
    ASSERT_TRUE(window->dialogs().lastMessage());
    EXPECT_EQ(window->dialogs().lastMessage()->text, QStringLiteral("The chart has been saved."));
    const QImage picture(path("chart.png"));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), window->chtOutcomes->size());
    EXPECT_TRUE(window->lstReport->isVisible()) << "saving leaves the list shown";
    const ViewerDialogs::FileRequest request = window->dialogs().fileRequests().back();
    EXPECT_EQ(request.mode, ViewerDialogs::FileMode::Save);
    EXPECT_EQ(request.filter, QStringLiteral("PNG pictures (*.png);;SVG drawings (*.svg)"));

    window->dialogs().prepareFileAnswer(path("chart.SVG"));
    window->cmdSaveChart->click();
    QSvgRenderer drawing(path("chart.SVG"));
    EXPECT_TRUE(drawing.isValid());
    EXPECT_EQ(drawing.viewBox(), QRect(QPoint(0, 0), window->chtOutcomes->size()));
    // Finding a legend name in the bytes shows that letters are stored as text and not as
    // outlines.
    EXPECT_TRUE(ReadFileBytes(path("chart.SVG")).contains("Stretch In One"));

    struct Refused
    {
        const char* name;
        const char* said;
    };
    // A statistics file opened under a picture's name.
    writeStats(FirstWeekOfFebruary(), "records.png");
    // The records open in the window now lie in a file whose suffix a picture may have, so a check
    // of the suffix alone would let the save overwrite them.
    window->dialogs().prepareFileAnswer(path("records.png"));
    window->cmdOpen->click();
    waitForFill(*window);
    // Three ways to be refused: the file holds the open records, the suffix is neither .png nor
    // .svg, or the folder does not exist and writing fails.
    for (const Refused& r : {Refused{"records.png", "statistics file"}, Refused{"chart.jpg", ".png"},
                             Refused{"KELVARA.STT", ".png"}, Refused{"missing/chart.png", "Error - "}}) {
        window->dialogs().prepareFileAnswer(path(r.name));
        window->cmdSaveChart->click();
        ASSERT_TRUE(window->dialogs().lastMessage());
        EXPECT_EQ(window->dialogs().lastMessage()->title, QStringLiteral("Tracker")) << r.name;
        EXPECT_TRUE(window->dialogs().lastMessage()->text.contains(QLatin1String(r.said)))
            << r.name << ": " << window->dialogs().lastMessage()->text.toStdString();
    }
    EXPECT_EQ(ReadFileBytes(path("KELVARA.STT")), records);
    EXPECT_EQ(ReadFileBytes(path("records.png")), records);
    EXPECT_FALSE(QFile::exists(path("chart.jpg")));
    EXPECT_FALSE(QFile::exists(path("missing/chart.png")));

    const size_t messages = window->dialogs().messages().size();
    // No answer is prepared for this click, which counts as a dialog the user closed and must pass
    // without a message.
    window->cmdSaveChart->click(); // cancelled
    EXPECT_EQ(window->dialogs().messages().size(), messages);
}

TEST_F(ChartWindow, GroupingsThatNeedTooManyBarsAreNotOffered)
{
    // The two days are about five and a half years apart: some 2000 bars by day, but 66 by month,
    // from January 2019 to June 2024 (5 * 12 + 6).
    writeStats({MakeRecord(Day("2019-01-02"), 0, 1), MakeRecord(Day("2024-06-30"), 0, 6)});
    auto window = open();
    auto* items = qobject_cast<QStandardItemModel*>(window->cboBy->model());
    ASSERT_NE(items, nullptr);
    EXPECT_FALSE(items->item(0)->isEnabled()) << "about 2000 days";
    EXPECT_TRUE(items->item(1)->isEnabled());
    EXPECT_TRUE(items->item(2)->isEnabled());
    EXPECT_EQ(window->chartGrouping(), ChartGrouping::Month) << "what suits five years";
    showChart(*window);
    EXPECT_EQ(categories(*window).size(), 66);
    EXPECT_EQ(categories(*window).front(), QStringLiteral("2019-01"));

    // A chosen grouping stays for the next file while it fits.
    window->cboBy->setCurrentIndex(1);
    emit window->cboBy->activated(1);
    // Four weeks would get a bar per day if the grouping were chosen by length, so Week below
    // shows that the user's choice is kept.
    writeStats({MakeRecord(Day("2024-06-03"), 0, 1), MakeRecord(Day("2024-06-30"), 0, 6)}, "june.stt");
    window->FillReport(path("june.stt"), {});
    waitForFill(*window);
    EXPECT_EQ(window->chartGrouping(), ChartGrouping::Week);
    EXPECT_EQ(categories(*window).size(), 4) << "the weeks of 3, 10, 17 and 24 June";
}

TEST(ChartCaptions, StepLetsEveryCaptionKeepItsWholeText)
{
    struct Case
    {
        int bars;
        double width;
        double caption;
        int step;
    };
    // With 27 px to a share, 22 captions need 23 shares or 621 px, more than the 600 there are, so
    // the step goes to 2. For 66 bars in 565 px, 20 shares hold 19 captions, and 66 / 19 rounded
    // up is 4.
    const Case cases[] = {
        {7, 600, 15, 1},     // a week: a caption per bar
        {21, 600, 15, 1},    // 600 px hold 21 upright captions in 22 shares of 27 px
        {22, 600, 15, 2},    //
        {66, 565, 15, 4},    // five years by month
        {1000, 600, 15, 48}, // near the most bars a chart draws
        {1, 10, 15, 1},      // one bar always has its caption
        {50, 0, 15, 50},     // no room: only the first bar is named
    };
    for (const Case& c : cases)
        EXPECT_EQ(LabelStep(c.bars, c.width, c.caption), c.step) << c.bars << " bars in " << c.width << " px";
}

TEST_F(ChartWindow, ManyBarsAreNamedEverySoOftenInsteadOfCutShort)
{
    writeStats({MakeRecord(Day("2019-01-02"), 0, 1), MakeRecord(Day("2024-06-30"), 0, 6)});
    auto window = open();
    window->resize(800, 600);
    showChart(*window);
    ASSERT_EQ(categories(*window).size(), 66);
    QChart* chart = window->chtOutcomes->chart();
    // Looks the axis up anew on each call, because the chart may exchange it when it is laid out
    // again, and gives null while there is no sparse axis.
    const auto sparseAxis = [chart]() -> QCategoryAxis* {
        for (QAbstractAxis* axis : chart->axes(Qt::Horizontal))
            if (auto* found = qobject_cast<QCategoryAxis*>(axis))
                return found;
        return nullptr;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return sparseAxis() != nullptr; }, 3000));
    QCategoryAxis* sparse = sparseAxis();
    ASSERT_NE(sparse, nullptr) << "66 months do not fit a caption each into 800 px";
    const QStringList named = sparse->categoriesLabels();
    ASSERT_GE(named.size(), 2);
    EXPECT_EQ(named.front(), QStringLiteral("2019-01"));
    // The distance between the first two captions is taken as the step, and the loop then holds
    // the rest to it: caption i must name bar i * step.
    const qsizetype step = categories(*window).indexOf(named[1]);
    EXPECT_GT(step, 1);
    for (qsizetype i = 0; i < named.size(); ++i)
        EXPECT_EQ(named[i], categories(*window).value(i * step));
    QApplication::processEvents();
    int shown = 0;
    for (QGraphicsItem* item : chart->scene()->items()) {
        auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        if (!text || !text->isVisible())
            continue;
        // Qt Charts shortens a caption that lacks room and ends it with three dots, so a step that
        // is too small shows up here.
        EXPECT_FALSE(text->toPlainText().contains(QStringLiteral("...")))
            << "a caption cut short: " << text->toPlainText().toStdString();
        shown += named.contains(text->toPlainText()) ? 1 : 0;
    }
    EXPECT_EQ(shown, named.size()) << "every named bar shows its caption";

    // A wider window names more of them.
    window->resize(1600, 600);
    // named is a copy of the captions at 800 px and stays usable, while the axis behind sparse may
    // be gone after the resize and is looked up again.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return sparseAxis() && sparseAxis()->categoriesLabels().size() > named.size(); }, 3000));
}
