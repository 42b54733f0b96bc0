#pragma once

#include <QColor>
#include <QFont>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

// Maps the units of a scene seen from the side (x forward, y up, the floor
// at y = 0; about 170 units to a standing person) onto the pixels of a
// picture.
struct Stage
{
    QPointF origin; // pixel position of the point x = 0 on the floor
    double scale = 1;

    QPointF at(double x, double y) const { return origin + QPointF(x * scale, -y * scale); }
    double px(double units) const { return units * scale; }
    QRectF box(double left, double bottom, double width, double height) const
    {
        return QRectF(at(left, bottom + height), QSizeF(px(width), px(height)));
    }
};

// Small drawing helpers shared by the pictures; sizes are in pixels.
namespace Draw {
QPen roundPen(const QColor& colour, double width);
// A rounded bar between two points with an outline, as limbs are drawn.
void capsule(QPainter& p, QPointF a, QPointF b, double radius, const QColor& fill, const QColor& outline,
             double line = 1.2);
void arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour, double width = 3,
           bool bothEnds = false);
void dashed(QPainter& p, QPointF from, QPointF to, const QColor& colour, double width = 2);
// A short text on a rounded plate.
void plate(QPainter& p, QPointF centre, const QString& text, int pixels, const QColor& textColour,
           const QColor& fill);
// A round badge with a tick (good) or a cross.
void badge(QPainter& p, QPointF centre, double radius, bool good);
// An angle between two directions (degrees, 0 = right, counter-clockwise)
// marked by an arc, with an optional label beyond it: along the middle of
// the angle, or toward labelDegrees when given.
void angleMark(QPainter& p, QPointF vertex, double fromDegrees, double toDegrees, double radius,
               const QString& text = QString(), std::optional<double> labelDegrees = std::nullopt);
// The wall and floor of a room, the floor from floorY down.
void room(QPainter& p, const QRectF& area, double floorY);
// A sky with a soft sun, for what is seen through windows.
void sky(QPainter& p, const QRectF& area);
// A text in the hints' family.
QFont font(int pixels, bool bold = false);
} // namespace Draw
