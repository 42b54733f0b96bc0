/*
 * Draws the small marks and backdrops that illustrations are put together from: bars, arrows, text
 * plates, badges, angle marks, walls and skies. Coordinates are pixels with y down, while angles
 * run counter-clockwise, and direction() converts between the two. Larger marks are built from
 * smaller ones, as angleMark ends in plate, which measures its text with font. Helpers that change
 * the pen or brush save and restore the painter, so callers can mix them freely with drawing of
 * their own.
 */
#include "Drawing.h"

#include "Palette.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>

namespace {

// A unit vector, with the sine negated because y grows downward: 90 degrees gives (0, -1), which
// is up.
QPointF direction(double degrees)
{
    const double a = qDegreesToRadians(degrees);
    return {std::cos(a), -std::sin(a)};
}

void arrowHead(QPainter& p, QPointF tip, QPointF along, const QColor& colour, double width)
{
    const double length = std::hypot(along.x(), along.y());
    // Without a length there is no direction to point in, and the division below would fail.
    if (length < 1e-6)
        return;
    const QPointF d = along / length;
    const QPointF n(-d.y(), d.x());
    // For a width of 3 the size is 12.6: the point goes about 4.4 pixels past tip and the base
    // lies about 9.5 behind it.
    const double size = 3.2 * width + 3;
    QPolygonF head;
    head << tip + d * (size * 0.35) << tip - d * size * 0.75 + n * size * 0.55
         << tip - d * size * 0.75 - n * size * 0.55;
    p.save();
    p.setPen(QPen(colour, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colour);
    p.drawPolygon(head);
    p.restore();
}

} // namespace

namespace Draw {

QPen roundPen(const QColor& colour, double width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void capsule(QPainter& p, QPointF a, QPointF b, double radius, const QColor& fill, const QColor& outline,
             double line)
{
    p.save();
    // The outline is a wider line under the fill, not a stroked shape. A radius of 7 with a line
    // of 1.2 gives 16.4 under 14, which leaves a rim of 1.2 all round.
    p.setPen(roundPen(outline, 2 * radius + 2 * line));
    p.drawLine(a, b);
    p.setPen(roundPen(fill, 2 * radius));
    p.drawLine(a, b);
    p.restore();
}

void arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour, double width, bool bothEnds)
{
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    if (length < 1e-6)
        return;
    const QPointF u = d / length;
    // Stops the shaft inside the head, so its round end does not blunt the point. At width 3 it
    // ends 8.6 pixels short, and the head's base reaches back 9.5, so no gap opens.
    const double inset = 2.2 * width + 2;
    p.save();
    p.setPen(roundPen(colour, width));
    p.drawLine(bothEnds ? from + u * inset : from, to - u * inset);
    p.restore();
    arrowHead(p, to, d, colour, width);
    if (bothEnds)
        arrowHead(p, from, -d, colour, width);
}

void dashed(QPainter& p, QPointF from, QPointF to, const QColor& colour, double width)
{
    p.save();
    QPen pen(colour, width, Qt::CustomDashLine, Qt::RoundCap);
    // Dash lengths count in pen widths: at width 2 they are 5 pixels on and 5 off, and the round
    // caps narrow the visible gap to 3.
    pen.setDashPattern({2.5, 2.5});
    p.setPen(pen);
    p.drawLine(from, to);
    p.restore();
}

QFont font(int pixels, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the text in proportion to the drawing at any screen resolution.
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

void plate(QPainter& p, QPointF centre, const QString& text, int pixels, const QColor& textColour,
           const QColor& fill)
{
    const QFont f = font(pixels, true);
    const QFontMetricsF metrics(f);
    const double w = metrics.horizontalAdvance(text) + pixels * 0.9;
    const double h = metrics.height() + pixels * 0.3;
    const QRectF r(centre.x() - w / 2, centre.y() - h / 2, w, h);
    p.save();
    p.setPen(QPen(fill.darker(125), 1));
    p.setBrush(fill);
    // Half the height as corner radius makes the ends full half circles.
    p.drawRoundedRect(r, h / 2, h / 2);
    p.setFont(f);
    p.setPen(textColour);
    p.drawText(r, Qt::AlignCenter, text);
    p.restore();
}

void badge(QPainter& p, QPointF centre, double radius, bool good)
{
    p.save();
    p.setPen(QPen(Qt::white, radius * 0.16));
    p.setBrush(good ? Palette::good : Palette::bad);
    p.drawEllipse(centre, radius, radius);
    p.setPen(roundPen(Qt::white, radius * 0.28));
    if (good) {
        // Points are fractions of the radius, so the tick scales with the badge.
        QPolygonF tick;
        tick << centre + QPointF(-0.45, 0.02) * radius << centre + QPointF(-0.12, 0.36) * radius
             << centre + QPointF(0.5, -0.32) * radius;
        p.drawPolyline(tick);
    } else {
        const double k = 0.38 * radius;
        p.drawLine(centre + QPointF(-k, -k), centre + QPointF(k, k));
        p.drawLine(centre + QPointF(-k, k), centre + QPointF(k, -k));
    }
    p.restore();
}

void angleMark(QPainter& p, QPointF vertex, double fromDegrees, double toDegrees, double radius,
               const QString& text, std::optional<double> labelDegrees)
{
    const QRectF circle(vertex.x() - radius, vertex.y() - radius, 2 * radius, 2 * radius);
    QPainterPath wedge;
    wedge.moveTo(vertex);
    // The sweep is the plain signed difference and is not wrapped: from 170 to -170 goes 340
    // degrees clockwise, not 20 the short way.
    wedge.arcTo(circle, fromDegrees, toDegrees - fromDegrees);
    wedge.closeSubpath();
    p.save();
    QColor fill = Palette::guide;
    fill.setAlpha(60);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(wedge);
    QPainterPath arc;
    // Moves to the start of the arc first; otherwise a line would lead there from the path's
    // origin.
    arc.arcMoveTo(circle, fromDegrees);
    arc.arcTo(circle, fromDegrees, toDegrees - fromDegrees);
    p.setPen(roundPen(Palette::guide, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    p.restore();
    if (!text.isEmpty()) {
        const double toward = labelDegrees.value_or((fromDegrees + toDegrees) / 2);
        const QPointF at = vertex + direction(toward) * (radius + 18);
        plate(p, at, text, 11, Qt::white, Palette::guide);
    }
}

void room(QPainter& p, const QRectF& area, double floorY)
{
    QLinearGradient wall(area.topLeft(), area.bottomLeft());
    wall.setColorAt(0, Palette::wallTop);
    wall.setColorAt(1, Palette::wallBottom);
    p.fillRect(area, wall);
    // A floorY at or below the bottom of the area paints a wall alone.
    if (floorY < area.bottom()) {
        p.fillRect(QRectF(area.left(), floorY - 4, area.width(), 4), Palette::skirting);
        QLinearGradient floor(0, floorY, 0, area.bottom());
        floor.setColorAt(0, Palette::floorFar);
        floor.setColorAt(1, Palette::floorNear);
        p.fillRect(QRectF(area.left(), floorY, area.width(), area.bottom() - floorY), floor);
    }
}

void sky(QPainter& p, const QRectF& area)
{
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0, Palette::sky.darker(104));
    gradient.setColorAt(1, Palette::sky.lighter(115));
    p.fillRect(area, gradient);
}

} // namespace Draw
