#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

// Where a window goes, in twips, measured against the whole screen. The
// window keeps its size; nothing checks that the result lies on screen.

// The middle of the screen: each difference halved toward zero, so a
// window larger than the screen gets a negative position.
QPoint CenteredPosition(QSize screenTwips, QSize windowTwips);
// A third of an inch (480 twips) from the right and bottom edges.
QPoint LowerRightPosition(QSize screenTwips, QSize windowTwips);

// The size of the screen that shows the window (or the primary screen), in
// twips; 0 × 0 when there is no screen.
QSize ScreenSizeTwips(const QWidget* window);
// The window's outer size (with its frame once shown), in twips.
QSize WindowSizeTwips(const QWidget* window);
// Moves the window's outer frame to a position given in twips.
void MoveWindowTwips(QWidget* window, QPoint positionTwips);

// Moves the window to the middle of the screen.
void CenterForm(QWidget* window);
// Moves the window near the lower right corner of the screen.
void PlaceFormLowerRight(QWidget* window);
