#pragma once

#include "BirdLook.h"

#include <QPointF>

class QPainter;

// Draws a bird perched, seen from its side and facing right: feet is where
// its toes grip the perch (pixels), scale the pixels per unit of its look.
void PaintBird(QPainter& painter, const BirdLook& look, QPointF feet, double scale);
