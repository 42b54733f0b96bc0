#pragma once

#include "CsvExport.h"
#include "DateRange.h"
#include "NameFilter.h"
#include "OutcomeBuckets.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <optional>

class LangTable;
class QChartView;

// The picture formats a chart is saved in, told by the file name's suffix
// (.png or .svg, in either case); nothing for any other name.
enum class ChartFormat
{
    Png,
    Svg,
};
std::optional<ChartFormat> ChartFormatOf(const QString& path);

// The chart as it shows in the view, drawn at the given size into the
// bytes of a picture file.
QByteArray RenderChart(QChartView& view, QSize size, ChartFormat format, const QString& title);

// Writes the bytes of a picture to path with the rules of the export:
// written aside and put in place only when complete, a link of another user
// or a special file at path refused, and a path that is the statistics file
// statPath refused. lines is not used.
ExportResult WriteChartFile(const QByteArray& picture, const QString& path, const QString& statPath);

// The title of a chart: the range as the report's label says it, then the
// user and the computer asked for, when they are.
QString ChartTitle(const DateRange& range, const NameFilter& filter, const LangTable& language);

// What a chart of a statistics file is drawn of.
struct ChartRequest
{
    QString statPath;
    DateRange range;
    NameFilter filter;
    std::optional<ChartGrouping> grouping; // nothing: the one that suits the span
    Qt::DayOfWeek weekStart = Qt::Monday;
    QSize size{1280, 720};
};

struct ChartExportResult
{
    ExportResult result;
    // The bars the grouping asked for needs; when more than kMostBars,
    // nothing is drawn or written.
    int64_t bars = 0;
    bool tooManyBars() const { return bars > kMostBars; }
};

// The command line's chart: one pass over the statistics file (which must
// exist), the chart of its outcomes drawn without a window and written to
// chartPath as WriteChartFile does. Needs a QApplication.
ChartExportResult ExportChart(const ChartRequest& request, const QString& chartPath,
                              const LangTable& language);
