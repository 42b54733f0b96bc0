/*
 * Fits a picture into a box by trying the full height first and the full width second.
 */
#include "PreviewFit.h"

#include "RoundHalfEven.h"

#include <cstdlib>

QRect FitPreview(const QRect& box, QSize picture)
{
    const double w = std::abs(picture.width());
    const double h = std::abs(picture.height());
    if (w == 0 || h == 0 || box.width() <= 0 || box.height() <= 0)
        return {};
    const int boxWidth = box.width();
    const int boxHeight = box.height();
    const int widthAtFullHeight = RoundHalfEven(boxHeight * w / h);
    // A 400 × 100 picture in a 200 × 100 box would need width 400, so it becomes 200 × 50, moved
    // down 25.
    if (boxWidth < widthAtFullHeight) {
        const int height = RoundHalfEven(boxWidth * h / w);
        return {box.left(), box.top() + RoundHalfEven((boxHeight - height) / 2.0), boxWidth, height};
    }
    return {box.left() + RoundHalfEven((boxWidth - widthAtFullHeight) / 2.0), box.top(), widthAtFullHeight,
            boxHeight};
}
