#pragma once

#include <QRect>
#include <QSize>

// Where a picture of the given size goes inside a preview box: as large as
// the box allows with its proportions kept, touching the box on the longer
// side and centred along the other. The width at the box's full height is
// H × w ÷ h; when the box is narrower than that, the picture takes the
// box's width and the height W × h ÷ w, centred vertically; otherwise the
// box's height and that width, centred horizontally. Sizes and the halved
// differences are rounded to the nearest pixel, halves to the even one. A
// negative picture height (a top-down bitmap) counts by its amount; an
// empty picture or box gives an empty rectangle.
QRect FitPreview(const QRect& box, QSize picture);
