#pragma once

#include "Drawing.h"

#include <QPointF>
#include <QRectF>

class QPainter;

// Furniture and things of the hint pictures. The side-view pieces take the
// units of a Stage; the others take pixels.
namespace Props {
// A desk seen from the side: its top from front to front + depth.
void desk(QPainter& p, const Stage& s, double front, double depth, double height);
// A monitor on a stand whose screen spans bottom..top, turned a little
// toward the viewer so its face shows; it faces left.
void monitor(QPainter& p, const Stage& s, double x, double deskTop, double bottom, double top,
             double tilt = 8);
void keyboard(QPainter& p, const Stage& s, double x, double deskTop, double length = 30);
// An office chair seen from the side; its seat centred at x, facing right.
void chair(QPainter& p, const Stage& s, double x, double seatTop, double backTilt = 6);
void glass(QPainter& p, const Stage& s, double x, double base, double height = 14);
void bottle(QPainter& p, const Stage& s, double x, double base, double height = 26);
// A framed landscape hanging on the wall.
void framedPicture(QPainter& p, const QRectF& frame);
void plant(QPainter& p, const Stage& s, double x, double base, double height = 22);
// A window on the wall with the sky, a hill and a tree.
void window(QPainter& p, const QRectF& pane, bool sun = false);
// A wall clock; the hand marks the minutes, a shaded wedge the span from 0.
void clock(QPainter& p, QPointF centre, double radius, double minutes, bool wedge = true);
void stopwatch(QPainter& p, QPointF centre, double radius, double seconds);
// A round tree on a trunk, standing on base.
void tree(QPainter& p, QPointF base, double height);
// A large eye seen from the front; lid 0 open .. 1 closed.
void eye(QPainter& p, QPointF centre, double width, double lid);
void waterDrop(QPainter& p, QPointF tip, double size);
} // namespace Props
