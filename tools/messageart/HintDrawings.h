#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QRectF>

class QPainter;

// The illustrations of the hints, by drawing id ("eye-level", "20-20-20",
// ...). Each fills the area it is given.
QByteArrayList HintDrawingIds();
bool HasHintDrawing(const QByteArray& id);
// Paints the drawing into the area; false for an id without a drawing.
bool PaintHintDrawing(QPainter& painter, const QByteArray& id, const QRectF& area);
