/*
 * Turns outcome buckets into a stacked bar chart with a line for the share of breaks taken, or
 * into a plain message when there is nothing to draw. showOutcomes and showMessage both begin with
 * clearChart, so series, axes and the lists kept for tooltips belong to one drawing at a time. The
 * x value of a bar and of a line point is the bucket's index, and the tooltip lookup uses that
 * same index. Captions are worked out apart from the rest, because how many fit depends on a plot
 * width that is known only after layout and changes with the window.
 */
#include "OutcomeChart.h"

#include "LangTable.h"
#include "ViewerText.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QCursor>
#include <QGraphicsLayout>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QResizeEvent>
#include <QStackedBarSeries>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// A step of 1, 2 or 5 times a power of ten that divides 0 to top into
// about five parts, and never less than one record.
double countStep(int64_t top)
{
    // The floor of 1 keeps the logarithm defined for an empty chart and the step at one whole
    // record. For top 37 rough is 7.4 and power 1; 1, 2 and 5 are all too small, so the step is
    // 10. For top 1200 rough is 240 and power 100, which gives 500.
    const double rough = std::max(1.0, static_cast<double>(top) / 5.0);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0})
        if (factor * power >= rough)
            return factor * power;
    return 10.0 * power;
}

} // namespace

int LabelStep(int bars, double plotWidth, double captionWidth)
{
    if (bars <= 1)
        return 1;
    // The chart gives each caption an equal share of the axis, one share
    // more than there are captions, less a padding of 5 px on either side;
    // a caption wider than its share is cut short.
    const int captions = std::max(1, static_cast<int>(plotWidth / (captionWidth + 12.0)) - 1);
    // Rounded up, so that the captions never outnumber the places. With 60 bars, a plot 600 wide
    // and captions 14 wide, 600 / 26 gives 23 shares and 22 captions; (60 + 21) / 22 is 3, so
    // every third bar is named.
    return std::max(1, (bars + captions - 1) / captions);
}

ChartTexts LoadChartTexts(const LangTable& language, const ActionNameTable& actionNames)
{
    ChartTexts texts;
    for (int kind = 0; kind < kOutcomeKinds; ++kind) {
        const int code = OutcomeActionCode(static_cast<OutcomeKind>(kind));
        // A negative code marks a kind that no single action code stands for, so it has no entry
        // in actionNames and takes its text from the language table.
        texts.kinds[static_cast<size_t>(kind)] = code < 0
                                                     ? ViewerText(language, "OtherActions", "Other codes")
                                                     : actionNames[static_cast<size_t>(code)];
    }
    texts.taken = ViewerText(language, "TakenShare", "Breaks taken");
    texts.total = ViewerText(language, "AllOutcomes", "All outcomes");
    texts.noRecords = ViewerText(language, "NoRecords", "No records in these dates");
    texts.reading = ViewerText(language, "Reading", "Reading the records\u2026");
    return texts;
}

QColor OutcomeColor(OutcomeKind kind)
{
    switch (kind) {
    case OutcomeKind::Begun:
        return QColor(0x3b, 0x9a, 0x4a);
    case OutcomeKind::DelayedOne:
        return QColor(0xf2, 0xc8, 0x4b);
    case OutcomeKind::DelayedFive:
        return QColor(0xee, 0x8f, 0x2f);
    case OutcomeKind::Cancelled:
        return QColor(0xd0, 0x3e, 0x3e);
    case OutcomeKind::TimedOut:
        return QColor(0x8a, 0x8f, 0x99);
    case OutcomeKind::NoAction:
        return QColor(0xc4, 0xc8, 0xd0);
    case OutcomeKind::Other:
        return QColor(0x8e, 0x6c, 0xc0);
    }
    // Reached only by a value outside the enumeration. The switch has no default label, so a
    // compiler can warn when a new kind is given no colour.
    return Qt::black;
}

QColor TakenLineColor()
{
    return QColor(0x1f, 0x4e, 0x9c);
}

QString BarToolTip(const OutcomeBucket& bucket, OutcomeKind kind, const ChartTexts& texts)
{
    QString tip = BucketDays(bucket) + QLatin1Char('\n') + texts.kinds[static_cast<size_t>(kind)] +
                  QStringLiteral(": ") + QString::number(bucket.count(kind)) + QLatin1Char('\n') +
                  texts.total + QStringLiteral(": ") + QString::number(bucket.total());
    // This tests whether there is a share, not its value: a bar with 0 % still gets the line, a
    // bar where no reminder ended does not.
    if (const std::optional<double> taken = bucket.takenPercent())
        tip += QLatin1Char('\n') + texts.taken + QStringLiteral(": ") + QString::number(*taken, 'f', 0) +
               QStringLiteral(" %");
    return tip;
}

OutcomeChartView::OutcomeChartView(QWidget* parent) : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    chart()->setAnimationOptions(QChart::NoAnimation);
    // At the side the legend has room for every name in full.
    chart()->legend()->setAlignment(Qt::AlignRight);
    // The chart fills the view: a saved picture has no frame around it.
    chart()->setMargins(QMargins(8, 8, 8, 8));
    chart()->layout()->setContentsMargins(0, 0, 0, 0);
    chart()->setBackgroundRoundness(0);
    // The captions under the bars depend on the plot's width; they are
    // placed again after the layout that changed it, not during it.
    connect(chart(), &QChart::plotAreaChanged, this, &OutcomeChartView::placeCaptions, Qt::QueuedConnection);
    QFont title = chart()->titleFont();
    title.setBold(true);
    chart()->setTitleFont(title);

    m_message = new QLabel(this);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    // The label lies over the chart, so mouse events have to pass through it to the view.
    m_message->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont large = m_message->font();
    large.setPointSizeF(large.pointSizeF() * 1.5);
    m_message->setFont(large);
    QPalette grey = m_message->palette();
    grey.setColor(QPalette::WindowText, QColor(0x70, 0x74, 0x7c));
    m_message->setPalette(grey);
    m_message->hide();
}

void OutcomeChartView::resizeEvent(QResizeEvent* event)
{
    // The label is in no layout, so its place has to follow the view's size here.
    QChartView::resizeEvent(event);
    m_message->setGeometry(rect().adjusted(16, 40, -16, -16));
}

// Runs once directly from showOutcomes and again, queued, after each change of the plot area. The
// bars stay attached to the bar category axis throughout; only the line moves between that axis
// and the sparse one.
void OutcomeChartView::placeCaptions()
{
    // A queued call can arrive after clearChart has emptied the chart; the null m_taken ends it
    // here.
    if (!m_taken || m_captions.isEmpty())
        return;
    QChart* c = chart();
    QBarCategoryAxis* categories = nullptr;
    // The cast tells the two horizontal axes apart: QCategoryAxis derives from QValueAxis, not
    // from QBarCategoryAxis, so neither cast matches the other's axis.
    for (QAbstractAxis* axis : c->axes(Qt::Horizontal))
        if (auto* found = qobject_cast<QBarCategoryAxis*>(axis))
            categories = found;
    if (!categories)
        return;
    // Before the first layout the plot area is empty: the view's width
    // less the legend's usual room stands in for it.
    const double plotWidth = c->plotArea().width() > 0 ? c->plotArea().width() : std::max(100, width() - 260);
    // Upright captions need a line's height across.
    const int step = LabelStep(static_cast<int>(m_captions.size()), plotWidth,
                               QFontMetricsF(categories->labelsFont()).height());
    // Swapping axes can itself change the plot area and bring another call; an unchanged step ends
    // that chain. LabelStep gives at least 1, so the 0 set by showOutcomes forces the first
    // placement.
    if (step == m_labelStep)
        return;
    m_labelStep = step;

    for (QAbstractAxis* axis : c->axes(Qt::Horizontal))
        if (qobject_cast<QCategoryAxis*>(axis)) {
            // removeAxis hands ownership back to the caller, so the old sparse axis has to be
            // deleted here.
            c->removeAxis(axis);
            delete axis;
        }
    // The line must let go of its old horizontal axis before it gets the next one; its percent
    // axis is vertical and stays.
    for (QAbstractAxis* axis : m_taken->attachedAxes())
        if (axis->orientation() == Qt::Horizontal)
            m_taken->detachAxis(axis);

    if (step == 1) {
        categories->setVisible(true);
        m_taken->attachAxis(categories);
        return;
    }
    // Too many bars for a caption each: the bar axis would cut every one of
    // them short, so it steps aside for an axis that names every step-th bar.
    categories->setVisible(false);
    auto* sparse = new QCategoryAxis;
    sparse->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // The same range as the bar axis, which gives each bar one unit centred on its index: 10 bars
    // span -0.5 to 9.5. With another range the line's points would not stand over their bars.
    sparse->setRange(-0.5, static_cast<double>(m_captions.size()) - 0.5);
    // For 10 bars and a step of 3 this names bars 0, 3, 6 and 9.
    for (qsizetype i = 0; i < m_captions.size(); i += step)
        sparse->append(m_captions[i], static_cast<double>(i));
    sparse->setGridLineVisible(false);
    sparse->setLabelsAngle(-90);
    c->addAxis(sparse, Qt::AlignBottom);
    m_taken->attachAxis(sparse);
}

QString OutcomeChartView::message() const
{
    // isHidden tells whether the label itself was hidden, so the message is also reported while
    // the view is not yet on the screen; isVisible would be false then.
    return m_message->isHidden() ? QString() : m_message->text();
}

// Removing the series deletes them together with their bar sets, so m_taken and the pointers in
// m_sets must be dropped along with them. m_labelStep is left alone, as showOutcomes resets it
// before it places captions.
void OutcomeChartView::clearChart()
{
    QChart* c = chart();
    c->setToolTip(QString());
    m_taken = nullptr;
    m_captions.clear();
    c->removeAllSeries();
    for (QAbstractAxis* axis : c->axes()) {
        c->removeAxis(axis);
        delete axis;
    }
    m_buckets.clear();
    m_setKinds.clear();
    m_sets.clear();
}

void OutcomeChartView::showMessage(const QString& title, const QString& message)
{
    clearChart();
    chart()->setTitle(title);
    chart()->legend()->hide();
    m_message->setText(message);
    m_message->show();
}

// The buckets and texts are copied, because tooltips are made from them long after this call
// returns. The argument must not be this view's own buckets(), since clearChart empties that
// vector first.
void OutcomeChartView::showOutcomes(const std::vector<OutcomeBucket>& buckets, ChartGrouping grouping,
                                    const QString& title, const ChartTexts& texts)
{
    clearChart();
    m_message->hide();
    m_buckets = buckets;
    m_texts = texts;
    QChart* c = chart();
    c->setTitle(title);

    // The totals per kind decide which of the unnamed kinds get a bar set; the highest bar sets
    // the top of the count axis.
    std::array<int64_t, kOutcomeKinds> totals{};
    int64_t top = 0;
    for (const OutcomeBucket& bucket : buckets) {
        for (size_t kind = 0; kind < totals.size(); ++kind)
            totals[kind] += bucket.counts[kind];
        top = std::max(top, bucket.total());
    }

    auto* bars = new QStackedBarSeries;
    bars->setBarWidth(0.8);
    for (int k = 0; k < kOutcomeKinds; ++k) {
        const auto kind = static_cast<OutcomeKind>(k);
        const bool named = kind != OutcomeKind::NoAction && kind != OutcomeKind::Other;
        // Named kinds keep their set even when all counts are zero, so their legend entries stay
        // the same from chart to chart.
        if (!named && totals[static_cast<size_t>(k)] == 0)
            continue;
        auto* set = new QBarSet(texts.kinds[static_cast<size_t>(k)]);
        set->setColor(OutcomeColor(kind));
        set->setBorderColor(OutcomeColor(kind).darker(115));
        QList<qreal> values;
        values.reserve(static_cast<qsizetype>(buckets.size()));
        for (const OutcomeBucket& bucket : buckets)
            values << static_cast<qreal>(bucket.count(kind));
        set->append(values);
        bars->append(set);
        // The two vectors grow together, so equal positions belong together. A set's position is
        // not its kind's number once a kind before it has been skipped.
        m_sets.push_back(set);
        m_setKinds.push_back(kind);
    }

    auto* taken = new QLineSeries;
    taken->setName(texts.taken);
    QPen pen(TakenLineColor());
    pen.setWidthF(2.0);
    taken->setPen(pen);
    taken->setPointsVisible(true);
    // A bar without a share adds no point, yet the others keep their index as x: with shares for
    // bars 0 and 2 only, the line runs straight across bar 1.
    for (size_t i = 0; i < buckets.size(); ++i)
        if (const std::optional<double> percent = buckets[i].takenPercent())
            taken->append(static_cast<qreal>(i), *percent);

    // Both series must be in the chart before an axis is attached to them; attachAxis needs series
    // and axis to belong to the same chart.
    c->addSeries(bars);
    c->addSeries(taken);

    QStringList captions;
    captions.reserve(static_cast<qsizetype>(buckets.size()));
    for (const OutcomeBucket& bucket : buckets)
        captions << BucketCaption(bucket, grouping);
    auto* categories = new QBarCategoryAxis;
    // The axis takes a category only once, so the captions must differ from bar to bar or later
    // bars would lose their places.
    categories->append(captions);
    categories->setGridLineVisible(false);
    if (buckets.size() > 12)
        categories->setLabelsAngle(-90);
    c->addAxis(categories, Qt::AlignBottom);
    bars->attachAxis(categories);
    // placeCaptions needs the captions, the line and the category axis already added to the chart.
    // It also gives the line its horizontal axis, so it has to run even when every bar can be
    // named.
    m_captions = captions;
    m_taken = taken;
    m_labelStep = 0;
    placeCaptions();

    auto* count = new QValueAxis;
    const double step = countStep(top);
    // The top is rounded up to a whole step: 37 records with a step of 10 give 0 to 40. Without
    // records the range is 0 to 1, so it never collapses to nothing.
    count->setRange(0, std::max(step, std::ceil(static_cast<double>(top) / step) * step));
    // Dynamic ticks stand at multiples of the step counted from the anchor, instead of a fixed
    // number spread over the range.
    count->setTickType(QValueAxis::TicksDynamic);
    count->setTickAnchor(0);
    count->setTickInterval(step);
    count->setLabelFormat(QStringLiteral("%.0f"));
    c->addAxis(count, Qt::AlignLeft);
    bars->attachAxis(count);

    auto* percent = new QValueAxis;
    percent->setRange(0, 100);
    // Six ticks from 0 to 100 stand 20 percent apart.
    percent->setTickCount(6);
    percent->setLabelFormat(QStringLiteral("%.0f %%"));
    percent->setGridLineVisible(false);
    percent->setLinePenColor(TakenLineColor());
    percent->setLabelsColor(TakenLineColor());
    c->addAxis(percent, Qt::AlignRight);
    taken->attachAxis(percent);

    c->legend()->show();
    connect(bars, &QStackedBarSeries::hovered, this, [this](bool status, int index, QBarSet* set) {
        // The scene answers the tooltip event with the tooltip of the item
        // under the pointer; the bars have none, the chart behind them has
        // the one of the bar pointed at.
        const QString tip = status ? toolTipFor(index, set) : QString();
        // The chart's tooltip is also cleared when the pointer leaves a bar; otherwise the last
        // bar's figures would come up over empty parts of the plot.
        chart()->setToolTip(tip);
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(QCursor::pos(), tip, this);
    });
}

QString OutcomeChartView::toolTipFor(int bar, QBarSet* set) const
{
    // The pointer is only compared, never followed, so a set that is no longer in the chart just
    // gives an empty text. The position found picks the kind from m_setKinds.
    const auto found = std::find(m_sets.begin(), m_sets.end(), set);
    if (found == m_sets.end() || bar < 0 || static_cast<size_t>(bar) >= m_buckets.size())
        return QString();
    return BarToolTip(m_buckets[static_cast<size_t>(bar)],
                      m_setKinds[static_cast<size_t>(found - m_sets.begin())], m_texts);
}
