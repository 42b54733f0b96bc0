/*
 * Paints the objects that scenes are put together from, as flat shapes with outlines and a few
 * gradients. Furniture, vessels and the plant are placed through a Stage, in scene units with
 * heights counted upward; the outdoor, wall, dial and eye shapes take painter coordinates, where y
 * grows downward. Shapes go on from back to front, so the order of the calls decides what hides
 * what. The functions in Props save the painter on entry and restore it at the end, so pens,
 * brushes and clips do not reach the caller.
 */
#include "Props.h"

#include "Palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <cmath>

namespace {

// Angles run counterclockwise from the right; the sine is negated because y grows downward. So 90
// degrees gives the point straight above the centre.
QPointF polar(QPointF centre, double radius, double degrees)
{
    const double a = qDegreesToRadians(degrees);
    return centre + QPointF(std::cos(a), -std::sin(a)) * radius;
}

// Leaves the pen and brush set on the painter, so several shapes can follow one call; callers need
// their own save and restore. The width is in painter units and does not scale with a Stage.
void outlined(QPainter& p, const QColor& fill, const QColor& line, double width = 1.2)
{
    p.setPen(QPen(line, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
}

} // namespace

namespace Props {

void desk(QPainter& p, const Stage& s, double front, double depth, double height)
{
    p.save();
    outlined(p, Palette::wood.darker(108), Palette::woodLine);
    // The legs stand 4 units in from both ends: with front 0 and depth 60 they cover 4 to 8 and 52
    // to 56. They stop where the 3-unit board begins, which puts the desk's surface exactly at
    // height.
    for (const double x : {front + 4, front + depth - 8})
        p.drawRect(s.box(x, 0, 4, height - 3));
    outlined(p, Palette::wood, Palette::woodLine);
    p.drawRoundedRect(s.box(front, height - 3, depth, 3), s.px(0.8), s.px(0.8));
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::woodTop);
    p.drawRect(s.box(front + 0.6, height - 1.2, depth - 1.2, 0.9));
    p.restore();
}

// Side view with the face to the left. The top must be more than 4.8 units above the bottom, or
// the corners of the lit area cross over.
void monitor(QPainter& p, const Stage& s, double x, double deskTop, double bottom, double top, double tilt)
{
    p.save();
    // Foot and stem.
    outlined(p, Palette::screen.lighter(130), Palette::shoeLine);
    p.drawRoundedRect(s.box(x - 7, deskTop, 14, 1.6), s.px(0.8), s.px(0.8));
    // The stem reaches 3 units above the bottom of the screen, and the back painted later overlaps
    // it, so no gap opens between them.
    p.drawRect(s.box(x - 1.2, deskTop + 1, 2.4, bottom - deskTop + 2));
    // The screen, leaning back by the tilt, shows a sliver of its face.
    const double lean = std::tan(qDegreesToRadians(tilt));
    const double h = top - bottom;
    // Shifts a point sideways in proportion to its height above the screen's bottom. At a tilt of
    // 10 degrees a point 30 units up moves about 5.3 to the right, away from the face.
    auto pt = [&](double dx, double dy) { return s.at(x + dx + dy * lean, bottom + dy); };
    QPolygonF back;
    back << pt(-1.5, -0.5) << pt(2.5, -0.5) << pt(2.5, h + 0.5) << pt(-1.5, h + 0.5);
    outlined(p, Palette::screen, Palette::shoeLine);
    p.drawPolygon(back);
    QPolygonF face;
    face << pt(-1.5, -0.5) << pt(-7.5, 1.5) << pt(-7.5, h - 1.5) << pt(-1.5, h + 0.5);
    p.drawPolygon(face);
    QPolygonF glow;
    glow << pt(-2.3, 0.8) << pt(-6.7, 2.4) << pt(-6.7, h - 2.4) << pt(-2.3, h - 0.8);
    QLinearGradient lit(pt(-4, h), pt(-4, 0));
    lit.setColorAt(0, Palette::screenLit.lighter(112));
    lit.setColorAt(1, Palette::screenLit.darker(108));
    p.setPen(Qt::NoPen);
    p.setBrush(lit);
    p.drawPolygon(glow);
    p.restore();
}

// A wedge lying on the desk: it rises from 1.3 units near the left end to 2.6 at the right.
void keyboard(QPainter& p, const Stage& s, double x, double deskTop, double length)
{
    p.save();
    QPolygonF body;
    body << s.at(x, deskTop) << s.at(x + length, deskTop) << s.at(x + length, deskTop + 2.6)
         << s.at(x + 1, deskTop + 1.3);
    outlined(p, Palette::keys, Palette::keysLine);
    p.drawPolygon(body);
    p.restore();
}

// Side view with the backrest to the left of the seat. The cushion's upper side lies at seatTop,
// which must be above 10 for the column to have a height.
void chair(QPainter& p, const Stage& s, double x, double seatTop, double backTilt)
{
    p.save();
    // Base with its casters, the column, the seat and the backrest.
    outlined(p, Palette::chairLine, Palette::chairLine.darker(120));
    p.drawRoundedRect(s.box(x - 24, 3.5, 48, 3), s.px(1.5), s.px(1.5));
    for (const double w : {x - 22, x + 22}) {
        p.setBrush(Palette::shoe);
        p.drawEllipse(s.at(w, 2.2), s.px(2.4), s.px(2.4));
    }
    outlined(p, Palette::chair, Palette::chairLine);
    // The column ends at seatTop - 4, inside the cushion's 6 units; the cushion is painted last
    // and covers the joint.
    p.drawRect(s.box(x - 2.5, 6, 5, seatTop - 10));
    p.drawRoundedRect(s.box(x - 3.5, seatTop - 12, 7, 8), s.px(1.2), s.px(1.2));
    // Back support, leaning by the tilt.
    const double lean = std::tan(qDegreesToRadians(backTilt));
    const double backX = x - 22;
    // The bracket's upper end uses the same lean as the backrest, at 12 units above the seat, so
    // the two still meet when the tilt changes.
    QPolygonF arm;
    arm << s.at(x - 4, seatTop - 8) << s.at(backX + 2, seatTop - 8)
        << s.at(backX + 2 + 12 * lean, seatTop + 12) << s.at(backX - 2 + 12 * lean, seatTop + 12)
        << s.at(backX - 2, seatTop - 4) << s.at(x - 4, seatTop - 4);
    outlined(p, Palette::chairLine, Palette::chairLine.darker(120));
    p.drawPolygon(arm);
    QPainterPath back;
    const double b0 = seatTop + 10, b1 = seatTop + 44;
    // Goes up the edge nearer the seat and back down the other; the lean is worked out anew for
    // the height of each point.
    back.moveTo(s.at(backX - 3 + (b0 - seatTop) * lean, b0));
    back.lineTo(s.at(backX + 3 + (b0 - seatTop) * lean, b0));
    back.cubicTo(s.at(backX + 5 + (b0 + 10 - seatTop) * lean, b0 + 10),
                 s.at(backX + 4 + (b1 - seatTop) * lean, b1 - 8),
                 s.at(backX + 3 + (b1 - seatTop) * lean, b1));
    back.lineTo(s.at(backX - 3 + (b1 - seatTop) * lean, b1));
    back.cubicTo(s.at(backX - 2 + (b1 - seatTop) * lean, b1 - 8),
                 s.at(backX - 1 + (b0 + 10 - seatTop) * lean, b0 + 10),
                 s.at(backX - 3 + (b0 - seatTop) * lean, b0));
    outlined(p, Palette::chair, Palette::chairLine);
    p.drawPath(back);
    // The seat cushion.
    outlined(p, Palette::chairTop, Palette::chairLine);
    p.drawRoundedRect(s.box(x - 23, seatTop - 6, 46, 6), s.px(2.5), s.px(2.5));
    p.restore();
}

// The height must be above zero, because the water level is divided by it.
void glass(QPainter& p, const Stage& s, double x, double base, double height)
{
    p.save();
    const double w = height * 0.55;
    QPolygonF cup;
    cup << s.at(x - w / 2, base + height) << s.at(x + w / 2, base + height) << s.at(x + w * 0.42, base)
        << s.at(x - w * 0.42, base);
    QPolygonF waterLevel;
    const double level = height * 0.7;
    // Half the glass's width at the water level, as a share of w. The walls widen evenly from 0.42
    // at the foot to 0.5 at the rim, so at 0.7 of the height k is 0.476 and the water touches the
    // walls.
    const double k = 0.5 - 0.08 * (1 - level / height);
    waterLevel << s.at(x - w * k, base + level) << s.at(x + w * k, base + level)
               << s.at(x + w * 0.42, base + 0.4) << s.at(x - w * 0.42, base + 0.4);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::water);
    p.drawPolygon(waterLevel);
    // The cup goes over the water, which shows through only as far as the glass colour is
    // translucent.
    outlined(p, Palette::glass, Palette::glassLine, 1.4);
    p.drawPolygon(cup);
    p.setPen(Draw::roundPen(QColor(255, 255, 255, 200), s.px(1)));
    p.drawLine(s.at(x - w * 0.3, base + height * 0.85), s.at(x - w * 0.26, base + height * 0.2));
    p.restore();
}

void bottle(QPainter& p, const Stage& s, double x, double base, double height)
{
    p.save();
    const double w = height * 0.36;
    QPainterPath body;
    body.moveTo(s.at(x - w / 2, base + 1));
    body.lineTo(s.at(x - w / 2, base + height * 0.62));
    body.quadTo(s.at(x - w / 2, base + height * 0.8), s.at(x - w * 0.22, base + height * 0.86));
    body.lineTo(s.at(x - w * 0.22, base + height * 0.94));
    body.lineTo(s.at(x + w * 0.22, base + height * 0.94));
    body.lineTo(s.at(x + w * 0.22, base + height * 0.86));
    body.quadTo(s.at(x + w / 2, base + height * 0.8), s.at(x + w / 2, base + height * 0.62));
    body.lineTo(s.at(x + w / 2, base + 1));
    body.quadTo(s.at(x, base - 0.5), s.at(x - w / 2, base + 1));
    // Only x differs between the two stops, so the shading runs across the bottle and the height
    // of 0 has no effect.
    QLinearGradient fill(s.at(x - w / 2, 0), s.at(x + w / 2, 0));
    fill.setColorAt(0, QColor(0xB8, 0xE2, 0xF6, 230));
    fill.setColorAt(1, QColor(0x7F, 0xC3, 0xEA, 230));
    p.setPen(QPen(QColor(0x3F, 0x8C, 0xBF), 1.4));
    p.setBrush(fill);
    p.drawPath(body);
    outlined(p, QColor(0x3C, 0x8D, 0xBC), QColor(0x23, 0x5A, 0x7B), 1.2);
    // The cap overlaps the end of the neck and rises slightly past the given height: for 25 units
    // it spans 23 to 25.5.
    p.drawRoundedRect(s.box(x - w * 0.26, base + height * 0.92, w * 0.52, height * 0.1), s.px(0.6),
                      s.px(0.6));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 120));
    p.drawRect(s.box(x - w / 2 + 0.3, base + height * 0.35, w - 0.6, height * 0.18));
    p.restore();
}

// The frame is in painter units and must be more than 12 wide and high, as the picture inside is
// inset by 6 on all sides. The shadow falls outside it, 3 to the right and 4 down.
void framedPicture(QPainter& p, const QRectF& frame)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 25));
    p.drawRect(frame.translated(3, 4));
    outlined(p, Palette::wood, Palette::woodLine, 1.5);
    p.drawRect(frame);
    const QRectF inside = frame.adjusted(6, 6, -6, -6);
    Draw::sky(p, inside);
    p.setClipRect(inside);
    QPainterPath hills;
    hills.moveTo(inside.bottomLeft());
    hills.lineTo(inside.left(), inside.bottom() - inside.height() * 0.35);
    hills.quadTo(inside.left() + inside.width() * 0.35, inside.top() + inside.height() * 0.25,
                 inside.left() + inside.width() * 0.6, inside.bottom() - inside.height() * 0.4);
    hills.quadTo(inside.left() + inside.width() * 0.8, inside.bottom() - inside.height() * 0.6,
                 inside.right(), inside.bottom() - inside.height() * 0.3);
    hills.lineTo(inside.bottomRight());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8F, 0xC0, 0x7A));
    p.drawPath(hills);
    p.setBrush(Palette::sun);
    p.drawEllipse(QPointF(inside.right() - inside.width() * 0.22, inside.top() + inside.height() * 0.28),
                  inside.height() * 0.12, inside.height() * 0.12);
    p.restore();
}

void plant(QPainter& p, const Stage& s, double x, double base, double height)
{
    p.save();
    const double potH = height * 0.35, potW = height * 0.45;
    for (int i = 0; i < 5; ++i) {
        // Five leaves fan out at 42, 66, 90, 114 and 138 degrees. The upright one is longest and
        // ends at 1.1 times the height, as it starts from the pot's rim at 0.35.
        const double angle = 90 + (i - 2) * 24;
        const QPointF root = s.at(x, base + potH);
        const QPointF tip = polar(root, s.px(height * (i == 2 ? 0.75 : 0.6)), angle);
        QPainterPath leaf;
        const QPointF mid = (root + tip) / 2;
        // The leaf's direction turned by a right angle. A quadratic curve reaches half way to its
        // control point, so the leaf is 0.22 of its length wide at the middle.
        const QPointF n = QPointF(-(tip - root).y(), (tip - root).x()) * 0.22;
        leaf.moveTo(root);
        leaf.quadTo(mid + n, tip);
        leaf.quadTo(mid - n, root);
        outlined(p, Palette::leaf, Palette::leafLine);
        p.drawPath(leaf);
    }
    QPolygonF pot;
    pot << s.at(x - potW / 2, base + potH) << s.at(x + potW / 2, base + potH) << s.at(x + potW * 0.38, base)
        << s.at(x - potW * 0.38, base);
    outlined(p, QColor(0xD9, 0x7B, 0x55), QColor(0x9A, 0x4E, 0x33));
    p.drawPolygon(pot);
    p.restore();
}

// The base is the foot of the trunk. For a height of 100 the trunk goes up to 45 and the crown
// covers 34 to 98, hiding the trunk's end.
void tree(QPainter& p, QPointF base, double height)
{
    p.save();
    outlined(p, QColor(0x8A, 0x63, 0x44), QColor(0x5E, 0x42, 0x2C));
    p.drawRect(QRectF(base.x() - height * 0.05, base.y() - height * 0.45, height * 0.1, height * 0.45));
    const QPointF c(base.x(), base.y() - height * 0.66);
    outlined(p, Palette::leaf, Palette::leafLine);
    p.drawEllipse(c, height * 0.3, height * 0.32);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::leaf.lighter(115));
    p.drawEllipse(c + QPointF(-height * 0.08, -height * 0.1), height * 0.14, height * 0.12);
    p.restore();
}

// The pane is the glass only: the frame is added outside it, at least 3 wide, so the caller has to
// leave room for it.
void window(QPainter& p, const QRectF& pane, bool sun)
{
    p.save();
    const double frame = std::max(3.0, pane.width() * 0.05);
    p.setPen(QPen(QColor(0xC9, 0xD2, 0xDA), 1));
    p.setBrush(Palette::windowFrame);
    p.drawRoundedRect(pane.adjusted(-frame, -frame, frame, frame), frame, frame);
    Draw::sky(p, pane);
    p.setClipRect(pane);
    if (sun) {
        const QPointF c(pane.left() + pane.width() * 0.3, pane.top() + pane.height() * 0.3);
        const double r = std::min(pane.width(), pane.height()) * 0.14;
        QRadialGradient glow(c, r * 2.6);
        glow.setColorAt(0, QColor(0xFF, 0xF1, 0xB8, 220));
        glow.setColorAt(1, QColor(0xFF, 0xF1, 0xB8, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(c, r * 2.6, r * 2.6);
        p.setBrush(Palette::sun);
        p.drawEllipse(c, r, r);
    }
    // A green hill with a tree.
    QPainterPath hill;
    hill.moveTo(pane.left(), pane.bottom());
    hill.lineTo(pane.left(), pane.bottom() - pane.height() * 0.22);
    hill.quadTo(pane.center().x(), pane.bottom() - pane.height() * 0.42, pane.right(),
                pane.bottom() - pane.height() * 0.18);
    hill.lineTo(pane.right(), pane.bottom());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xA9, 0xCF, 0x8E));
    p.drawPath(hill);
    // The hill's edge is at about 0.28 of the pane's height here, so a foot at 0.26 sits just
    // inside the green and the tree does not float.
    tree(p, QPointF(pane.left() + pane.width() * 0.72, pane.bottom() - pane.height() * 0.26),
         pane.height() * 0.5);
    // This turns off all clipping until the restore, the caller's included. The bar's square ends
    // can then run on into the frame, which has the same colour.
    p.setClipping(false);
    p.setPen(QPen(Palette::windowFrame, frame * 0.7));
    p.drawLine(QPointF(pane.center().x(), pane.top()), QPointF(pane.center().x(), pane.bottom()));
    p.restore();
}

// One minute is 6 degrees clockwise from the top, so 15 points to the right. The wedge shades the
// time from 0 to the minute hand and is left out when minutes is zero or less.
void clock(QPainter& p, QPointF centre, double radius, double minutes, bool wedge)
{
    p.save();
    outlined(p, Qt::white, Palette::ink, radius * 0.1);
    p.drawEllipse(centre, radius, radius);
    if (wedge && minutes > 0) {
        QPainterPath span;
        span.moveTo(centre);
        const QRectF r(centre.x() - radius * 0.86, centre.y() - radius * 0.86, radius * 1.72, radius * 1.72);
        // A negative sweep runs clockwise in Qt: 20 minutes give -120 degrees from the top.
        // Starting at the centre and closing the path makes it a pie slice.
        span.arcTo(r, 90, -minutes * 6);
        span.closeSubpath();
        QColor fill = Palette::guide;
        fill.setAlpha(90);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawPath(span);
    }
    p.setPen(Draw::roundPen(Palette::ink, radius * 0.06));
    for (int i = 0; i < 12; ++i)
        p.drawLine(polar(centre, radius * 0.78, i * 30), polar(centre, radius * 0.88, i * 30));
    p.setPen(Draw::roundPen(Palette::ink, radius * 0.1));
    // The hour hand is fixed at 10.3 hours, to the upper left, and does not follow minutes.
    p.drawLine(centre, polar(centre, radius * 0.45, 90 - 30 * 10.3));
    p.setPen(Draw::roundPen(Palette::guide.darker(115), radius * 0.08));
    p.drawLine(centre, polar(centre, radius * 0.72, 90 - minutes * 6));
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::ink);
    p.drawEllipse(centre, radius * 0.08, radius * 0.08);
    p.restore();
}

// Seconds go to clock as its minutes, since both take 6 degrees a step: 20 seconds shade a third
// of the dial.
void stopwatch(QPainter& p, QPointF centre, double radius, double seconds)
{
    p.save();
    outlined(p, Palette::chairTop, Palette::ink, radius * 0.1);
    p.drawRoundedRect(
        QRectF(centre.x() - radius * 0.22, centre.y() - radius * 1.32, radius * 0.44, radius * 0.3),
        radius * 0.08, radius * 0.08);
    p.drawLine(polar(centre, radius * 1.0, 50), polar(centre, radius * 1.2, 50));
    p.restore();
    // The face comes last so that its rim covers the lower ends of the crown and the side button.
    clock(p, centre, radius, seconds, true);
}

// lid runs from 0, open, to 1, closed; at 0.5 its edge passes through the centre of the eye.
void eye(QPainter& p, QPointF centre, double width, double lid)
{
    p.save();
    // The height of the control points, not of the eye: the curves reach half of it. A width of
    // 100 gives 42, so the eye opens 21 up and down, just enough for the iris with its radius of
    // 19.
    const double h = width * 0.42;
    QPainterPath almond;
    almond.moveTo(centre.x() - width / 2, centre.y());
    almond.quadTo(centre.x(), centre.y() - h, centre.x() + width / 2, centre.y());
    almond.quadTo(centre.x(), centre.y() + h, centre.x() - width / 2, centre.y());
    outlined(p, Qt::white, Palette::skinLine, width * 0.025);
    p.drawPath(almond);
    // The clip keeps the iris and the lid inside the almond, so the lid can be a plain rectangle.
    p.setClipPath(almond);
    const double ir = width * 0.19;
    p.setPen(Qt::NoPen);
    QRadialGradient irisShade(centre, ir);
    irisShade.setColorAt(0, Palette::iris.lighter(125));
    irisShade.setColorAt(1, Palette::iris.darker(115));
    p.setBrush(irisShade);
    p.drawEllipse(centre, ir, ir);
    p.setBrush(Palette::pupil);
    p.drawEllipse(centre, ir * 0.45, ir * 0.45);
    p.setBrush(Qt::white);
    p.drawEllipse(centre + QPointF(ir * 0.3, -ir * 0.35), ir * 0.18, ir * 0.18);
    // The upper lid comes down.
    if (lid > 0) {
        // At width 100 and lid 0.7 the edge lies 8.4 below the centre.
        const double edge = centre.y() - h / 2 + lid * h;
        p.setBrush(Palette::skin);
        p.drawRect(QRectF(centre.x() - width / 2, centre.y() - h, width, edge - (centre.y() - h)));
        p.setPen(Draw::roundPen(Palette::skinLine, width * 0.03));
        p.drawLine(QPointF(centre.x() - width / 2, edge), QPointF(centre.x() + width / 2, edge));
    }
    // The lashes reach beyond the almond, so clipping must be off for them; this suspends a clip
    // of the caller's too, until the restore.
    p.setClipping(false);
    // Lashes along the upper edge (or along the lid when it is down).
    p.setPen(Draw::roundPen(Palette::pupil, width * 0.022));
    for (int i = -3; i <= 3; ++i) {
        const double t = i / 3.5;
        const double x = centre.x() + t * width * 0.36;
        // Past 0.55 the lashes sit on the lid's straight edge and point down. Up to that value
        // they stay on the upper rim, whose curve the parabola in t follows, and point up.
        if (lid > 0.55) {
            const double y = centre.y() - h / 2 + lid * h;
            p.drawLine(QPointF(x, y), QPointF(x + t * width * 0.04, y + width * 0.07));
        } else {
            const double y = centre.y() - h / 2 * (1 - t * t) * 0.98;
            p.drawLine(QPointF(x, y), QPointF(x + t * width * 0.05, y - width * 0.07));
        }
    }
    p.restore();
}

// The tip is the topmost point and the drop hangs 1.2 times size below it: size 20 makes it 24
// tall and about 16 wide.
void waterDrop(QPainter& p, QPointF tip, double size)
{
    p.save();
    QPainterPath drop;
    drop.moveTo(tip);
    drop.cubicTo(tip + QPointF(size * 0.5, size * 0.6), tip + QPointF(size * 0.55, size * 1.2),
                 tip + QPointF(0, size * 1.2));
    drop.cubicTo(tip + QPointF(-size * 0.55, size * 1.2), tip + QPointF(-size * 0.5, size * 0.6), tip);
    outlined(p, QColor(0x7F, 0xC3, 0xEA), QColor(0x3F, 0x8C, 0xBF), std::max(1.0, size * 0.08));
    p.drawPath(drop);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(tip + QPointF(-size * 0.15, size * 0.8), size * 0.1, size * 0.16);
    p.restore();
}

} // namespace Props
