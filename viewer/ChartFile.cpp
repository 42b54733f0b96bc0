/*
 * Draws the chart of a statistics file without a window and writes it as a PNG or SVG file.
 * ExportChart scans the records into a tally, groups the tally into bars, has RenderChart turn the
 * view into bytes in memory and gives these to WriteChartFile. The picture is therefore complete
 * before the target file is opened. Failures travel back as a status with a text, except for too
 * many bars, which the answer tells by its bar count.
 */
#include "ChartFile.h"

#include "LangTable.h"
#include "OutcomeChart.h"
#include "ReplacementFile.h"
#include "StatFileReading.h"
#include "StatFileScan.h"

#include <QBuffer>
#include <QChart>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QSvgGenerator>

// Only the part after the last dot counts: "may.2.PNG" is a PNG, "chart.png.bak" is nothing.
std::optional<ChartFormat> ChartFormatOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return ChartFormat::Png;
    if (suffix == QLatin1String("svg"))
        return ChartFormat::Svg;
    return std::nullopt;
}

QByteArray RenderChart(QChartView& view, QSize size, ChartFormat format, const QString& title)
{
    view.resize(size);
    // The chart lays itself out on posted events; a view that is not on
    // the screen gets them here, before it is drawn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (format == ChartFormat::Svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setResolution(96); // one pixel of the view is one CSS pixel
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(title);
        QPainter painter(&svg);
        // Names QWidget's render on purpose: QGraphicsView has a render of its own that hides it
        // and draws the scene instead of the widget.
        view.QWidget::render(&painter);
    } else {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            view.QWidget::render(&painter);
        }
        image.save(&buffer, "PNG");
    }
    return bytes;
}

ExportResult WriteChartFile(const QByteArray& picture, const QString& path, const QString& statPath)
{
    ExportResult result;
    // The canonical path resolves links, so the statistics file is recognised under another name
    // too. It is empty for a file that does not exist, and two empty paths must not pass for the
    // same file.
    const QString statFile = QFileInfo(statPath).canonicalFilePath();
    if (!statFile.isEmpty() && statFile == QFileInfo(path).canonicalFilePath()) {
        result.status = ExportStatus::ExportIsStatFile;
        result.error = QStringLiteral("%1 is the statistics file being drawn").arg(path);
        return result;
    }
    ReplacementFile out(path);
    if (!out.open()) {
        result.status = ExportStatus::ExportFileUnwritable;
        result.error = out.errorString();
        return result;
    }
    // A short write counts as failed as well. The error text is fetched before cancel(), which
    // gives up the new file.
    if (out.device().write(picture) != picture.size()) {
        result.status = ExportStatus::WriteFailed;
        result.error = out.device().errorString();
        out.cancel();
        return result;
    }
    if (!out.commit()) {
        result.status = ExportStatus::WriteFailed;
        result.error = out.errorString();
    }
    return result;
}

// Blank parts are left out, so a filter for the user anna alone gives the range, a middle dot and
// "anna", with no separator left over at the end.
QString ChartTitle(const DateRange& range, const NameFilter& filter, const LangTable& language)
{
    QStringList parts;
    for (const QString& part :
         {RangeCaption(range, language), filter.user.trimmed(), filter.computer.trimmed()})
        if (!part.isEmpty())
            parts << part;
    return parts.join(QStringLiteral(" \u00b7 "));
}

ChartExportResult ExportChart(const ChartRequest& request, const QString& chartPath,
                              const LangTable& language)
{
    ChartExportResult answer;
    ExportResult& result = answer.result;
    QFile statistics;
    if (!OpenStatFile(statistics, request.statPath, false, &result.error)) {
        result.status = ExportStatus::StatFileUnreadable;
        return answer;
    }
    const QString statFile = QFileInfo(request.statPath).canonicalFilePath();
    // WriteChartFile checks this again; asking here spares the scan and the drawing when the
    // target is refused anyway.
    if (!statFile.isEmpty() && statFile == QFileInfo(chartPath).canonicalFilePath()) {
        result.status = ExportStatus::ExportIsStatFile;
        result.error = QStringLiteral("%1 is the statistics file being drawn").arg(chartPath);
        return answer;
    }
    const ScanResult scan =
        ScanStatFile(statistics, StatRecordCount(statistics.size()), request.range, request.filter,
                     [](std::span<const uint32_t>, const ActionCounts&) { return true; });
    if (!scan.complete) {
        result.status = ExportStatus::ReadFailed;
        result.error = statistics.errorString();
        return answer;
    }

    const ChartTexts texts = LoadChartTexts(language, LoadActionNames(language));
    const QString title = ChartTitle(request.range, request.filter, language);
    OutcomeChartView view;
    const std::optional<DaySpan> span = ChartSpan(scan.tally, request.range);
    std::vector<OutcomeBucket> buckets;
    // Day only fills the place while there is no span; the buckets are then empty and the picture
    // shows the message that there are no records.
    ChartGrouping grouping = ChartGrouping::Day;
    if (span) {
        grouping = request.grouping.value_or(FittingGrouping(*span));
        answer.bars = BarCount(*span, grouping, request.weekStart);
        // Leaves before the buckets are built. The status in result says nothing of this case, so
        // callers must ask tooManyBars() first.
        if (answer.tooManyBars())
            return answer;
        buckets = GroupOutcomes(scan.tally, *span, grouping, request.weekStart);
    }
    if (NoOutcomes(buckets))
        view.showMessage(title, texts.noRecords);
    else
        view.showOutcomes(buckets, grouping, title, texts);

    // An unknown suffix would give a PNG under that name; the command line refuses such names
    // beforehand.
    const ChartFormat format = ChartFormatOf(chartPath).value_or(ChartFormat::Png);
    result = WriteChartFile(RenderChart(view, request.size, format, title), chartPath, request.statPath);
    return answer;
}
