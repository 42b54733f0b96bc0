#pragma once

#include "ActionNames.h"
#include "OutcomeBuckets.h"

#include <QChartView>
#include <QString>

#include <array>
#include <vector>

class LangTable;
class QBarSet;
class QChart;
class QLabel;
class QLineSeries;

// The texts of the chart, from the language file.
struct ChartTexts
{
    std::array<QString, kOutcomeKinds> kinds; // legend names: the action names, "OtherActions"
    QString taken;                            // the line's legend, "TakenShare"
    QString total;                            // the tooltip's total, "AllOutcomes"
    QString noRecords;                        // the title of an empty chart, "NoRecords"
    QString reading;                          // the title while the pass runs, "Reading"
};

ChartTexts LoadChartTexts(const LangTable& language, const ActionNameTable& actionNames);

// The colour of a kind's bars and of the share line; the same in every
// chart, so a kind is recognised at a glance.
QColor OutcomeColor(OutcomeKind kind);
QColor TakenLineColor();

// The tooltip of one part of a bar: its days, the kind and its count, all
// outcomes of the bar, and the share of breaks taken when there is one.
QString BarToolTip(const OutcomeBucket& bucket, OutcomeKind kind, const ChartTexts& texts);
// Every how many bars a caption stands under the plot, so that captions
// taking the given width across all keep their whole text (1: every bar).
int LabelStep(int bars, double plotWidth, double captionWidth);

// The break outcomes as a chart: one stacked bar per day, week or month
// (one bar set per kind of outcome, bottom up in the order of OutcomeKind;
// the kinds without a name, no action and other codes, only when they
// occur), and the share of breaks taken as a line on a percent axis at the
// right. Pointing at a part of a bar tells its figures. A chart without
// records says so in large letters in its middle, instead of empty axes.
class OutcomeChartView : public QChartView
{
    Q_OBJECT
public:
    explicit OutcomeChartView(QWidget* parent = nullptr);

    // Draws the bars of the buckets under the title.
    void showOutcomes(const std::vector<OutcomeBucket>& buckets, ChartGrouping grouping, const QString& title,
                      const ChartTexts& texts);
    // Draws no bars: the title, and the message in the middle.
    void showMessage(const QString& title, const QString& message);
    // The message shown instead of bars ("" while bars show).
    QString message() const;

    const std::vector<OutcomeBucket>& buckets() const { return m_buckets; }
    // The kind each bar set of the chart stands for, in the order of the
    // sets.
    const std::vector<OutcomeKind>& setKinds() const { return m_setKinds; }
    // The tooltip for a part of a bar (empty for a set not in the chart).
    QString toolTipFor(int bar, QBarSet* set) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void clearChart();
    // Names the bars under the plot: each bar while there is room for a
    // caption per bar, else every so many bars.
    void placeCaptions();

    std::vector<OutcomeBucket> m_buckets;
    std::vector<OutcomeKind> m_setKinds;
    std::vector<QBarSet*> m_sets;
    ChartTexts m_texts;
    QLabel* m_message = nullptr;
    QStringList m_captions;
    QLineSeries* m_taken = nullptr;
    int m_labelStep = 0;
};
