/*
 * Composes a hint picture: the drawing fills the top, and the title and sentence sit in a panel
 * below it. The text is fitted first, since a text that cannot be fitted ends the work before an
 * image is made. The sizes and line breaks found then drive the painting, so both steps must use
 * the same layout.
 */
#include "HintPicture.h"

#include "HintDrawings.h"
#include "Palette.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

QRectF HintPictureLayout::drawingArea() const
{
    return QRectF(0, 0, width, drawingHeight);
}

// With the default sizes this is 436 by 97.6 at (22, 249.2): the full margin at the sides, 0.6 of
// it above and below.
QRectF HintPictureLayout::textArea() const
{
    return QRectF(margin, drawingHeight + margin * 0.6, width - 2 * margin,
                  height - drawingHeight - margin * 1.2);
}

std::optional<QImage> MakeHintPicture(const QByteArray& drawing, const QString& title, const QString& text,
                                      const HintPictureLayout& layout, QString* error,
                                      const QStringList& labels)
{
    if (!HasHintDrawing(drawing)) {
        if (error)
            *error = QStringLiteral("there is no drawing \"%1\"").arg(QString::fromUtf8(drawing));
        return std::nullopt;
    }
    const QRectF box = layout.textArea();
    const auto fitted = FitHintText(title, text, box.size(), layout.style, error);
    if (!fitted)
        return std::nullopt;

    QImage image(layout.width, layout.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The save and restore around the drawing keep its clip and painter settings away from the
    // panel.
    p.setRenderHint(QPainter::TextAntialiasing);
    p.save();
    p.setClipRect(layout.drawingArea());
    PaintHintDrawing(p, drawing, layout.drawingArea(), labels);
    p.restore();

    // The text panel, set off from the drawing by a coloured rule.
    const QRectF panel(0, layout.drawingHeight, layout.width, layout.height - layout.drawingHeight);
    QLinearGradient paper(panel.topLeft(), panel.bottomLeft());
    paper.setColorAt(0, QColor(0xFF, 0xFD, 0xF8));
    paper.setColorAt(1, QColor(0xF7, 0xF1, 0xE6));
    p.fillRect(panel, paper);
    p.fillRect(QRectF(0, layout.drawingHeight, layout.width, 4), Palette::shirt);

    // The text block is centred in the panel's height.
    double y = box.top() + (box.height() - fitted->height) / 2;
    const QFont titleFont = layout.style.titleFont(fitted->titlePixels);
    const QFont bodyFont = layout.style.bodyFont(fitted->bodyPixels);
    p.setFont(titleFont);
    p.setPen(Palette::ink);
    const QFontMetricsF titleMetrics(titleFont);
    for (const QString& line : fitted->titleLines) {
        // drawText takes the baseline, so the ascent is added to the top of the line.
        p.drawText(QPointF(box.left(), y + titleMetrics.ascent()), line);
        y += titleMetrics.lineSpacing();
    }
    y += layout.style.gap;
    p.setFont(bodyFont);
    p.setPen(Palette::softInk);
    const QFontMetricsF bodyMetrics(bodyFont);
    for (const QString& line : fitted->bodyLines) {
        p.drawText(QPointF(box.left(), y + bodyMetrics.ascent()), line);
        y += bodyMetrics.lineSpacing();
    }

    // A thin frame, so the borderless window stands apart from the desktop.
    p.setPen(QPen(QColor(0x8A, 0x9A, 0xA8), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, layout.width - 2, layout.height - 2));
    // Painting must end before the image is handed out.
    p.end();
    return image;
}
