#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QRectF>
#include <QStringList>

class QPainter;

// The illustrations of the hints, by drawing id ("eye-level", "20-20-20",
// ...). Each fills the area it is given.
QByteArrayList HintDrawingIds();
bool HasHintDrawing(const QByteArray& id);
// Paints the drawing into the area; false for an id without a drawing.
// labels replace, in order, the words some drawings carry ("every 20 min",
// "every hour"), for a picture in another language; a label not given
// keeps its English words.
bool PaintHintDrawing(QPainter& painter, const QByteArray& id, const QRectF& area,
                      const QStringList& labels = {});
