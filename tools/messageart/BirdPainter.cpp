/*
 * Draws a bird in side view, facing right, from the sizes and colours of a BirdLook. PaintBird
 * first works out a Geometry, the shared set of points and outlines, then moves the painter's
 * origin to the feet and calls the part painters from back to front. Parts hide one another purely
 * by this order, so it matters as much as the shapes. The part painters set the pens and brushes
 * they need, and those that clip put the painter back with save and restore.
 */
#include "BirdPainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>
#include <QtMath>

#include <cmath>

namespace {

QPen roundPen(const QColor& colour, double width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// An ellipse turned about its own centre. QTransform applies the call made last to the points
// first, so the shape is rotated at the origin and then moved; swapping the two calls would swing
// the centre around the origin. As y runs down, positive degrees turn clockwise, which is why the
// body parts pass -tilt to raise the head end.
QPainterPath ellipse(QPointF centre, double rx, double ry, double degrees)
{
    QPainterPath path;
    path.addEllipse(QPointF(0, 0), rx, ry);
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(degrees);
    return t.map(path);
}

// Darkening a colour that is already near black would hardly show, so those get one fixed, almost
// black outline. The blackbird's back has a lightness of about 38 and takes the fixed colour; the
// robin's, at about 109, is darkened.
QColor outlineOf(const QColor& c)
{
    return c.lightness() < 60 ? QColor(0x0E, 0x0E, 0x12) : c.darker(175);
}

// The parts of the bird, worked out once from its look. Units, y down.
struct Geometry
{
    explicit Geometry(const BirdLook& b)
    {
        const double t = qDegreesToRadians(b.tilt);
        // u and n are unit vectors at right angles, and the body parts are placed as multiples of
        // a along u and of h along n. With a tilt of 20 degrees u is about (0.94, -0.34) and n
        // about (0.34, 0.94).
        u = QPointF(std::cos(t), -std::sin(t));
        n = QPointF(std::sin(t), std::cos(t));
        a = b.bodyLength / 2;
        h = b.bodyHeight / 2;
        // The origin is at the feet, so the centre has a negative y. With the default look h is 28
        // and the centre lies at -(16 + 25.76) = -41.76.
        centre = QPointF(0, -(b.legLength + h * 0.92));
        head = centre + u * (a * 0.8 + b.headForward) - n * (h * 0.62);
        r = b.headRadius;
        // Eye and bill are offset in plain x and y, not along u and n, so the head stays level
        // however steeply the body is tilted.
        eye = head + QPointF(r * 0.4, -r * 0.14);
        beakBase = head + QPointF(r * 0.86, r * 0.06);
        rump = centre - u * (a * 0.9) - n * (h * 0.05);
        shoulder = centre + u * (a * 0.42) - n * (h * 0.45);
        wingTip = centre - u * (a + b.wingReach) + n * (h * 0.18);

        body = ellipse(centre, a, h, -b.tilt);
        // A second ellipse, set forward and slightly down, deepens the chest. Its front end, at
        // 0.32 + 0.64 = 0.96 of a, doesn't lengthen the body.
        body = body.united(ellipse(centre + u * (a * 0.32) + n * (h * 0.12), a * 0.64, h * 0.98, -b.tilt));
        QPainterPath headCircle;
        headCircle.addEllipse(head, r, r);
        // Halfway between the head and a point 0.45 a in front of the centre. The ellipse laid
        // there fills the notch between head circle and body.
        const QPointF neck = (head + centre + u * (a * 0.45)) / 2;
        silhouette = body.united(headCircle).united(ellipse(neck, r * 1.05, h * 0.78, -b.tilt - 20));
        // Reaches past the body on purpose: across the body it runs from -0.1 h to 1.34 h. It must
        // be clipped to the silhouette when painted.
        underparts = ellipse(centre + n * (h * 0.62) + u * (a * 0.12), a * 1.08, h * 0.72, -b.tilt);
        breast = ellipse(centre + u * (a * 0.52) + n * (h * 0.14), a * 0.5, h * 0.84, -b.tilt);
    }

    QPointF u, n; // along the body toward the head, and down across it
    double a = 0, h = 0, r = 0;
    QPointF centre, head, eye, beakBase, rump, shoulder, wingTip;
    QPainterPath body, silhouette, underparts, breast;
};

void paintTail(QPainter& p, const BirdLook& b, const Geometry& g)
{
    // Pointing back from the rump, drooping or cocked by the tail angle.
    const double droop = qDegreesToRadians(b.tailDroop);
    // The angle is measured from the horizontal and ignores the body's tilt. A droop of 35 gives
    // about (-0.82, 0.57), back and down; a negative droop turns y negative and lifts the tail.
    const QPointF dir(-std::cos(droop), std::sin(droop));
    const QPointF across(-dir.y(), dir.x());
    const QPointF root = g.rump + dir * 2;
    const QPointF tip = root + dir * b.tailLength;
    const double w0 = b.tailWidth * 0.45, w1 = b.tailWidth * 0.6;
    QPainterPath tail;
    tail.moveTo(root + across * w0);
    tail.lineTo(tip + across * w1);
    tail.quadTo(tip + dir * (w1 * 0.5), tip - across * w1);
    tail.lineTo(root - across * w0);
    tail.closeSubpath();
    p.setPen(roundPen(outlineOf(b.tail), 1.4));
    p.setBrush(b.tail);
    p.drawPath(tail);
    // Feather lines, fine bars or pale spots along it.
    p.save();
    // Keeps the markings inside the tail, since the bars and spots are drawn wider than it is in
    // places. The restore at the end lifts the clip.
    p.setClipPath(tail);
    p.setPen(roundPen(b.tail.lighter(125), 1.0));
    p.drawLine(root + dir * 4, tip);
    if (b.fineBars.isValid()) {
        p.setPen(roundPen(b.fineBars, 1.6));
        // Six bars, at 0.2 to 0.9 of the tail's length.
        for (double k = 0.2; k < 1.0; k += 0.14) {
            const QPointF c = root + dir * (b.tailLength * k);
            p.drawLine(c + across * w1, c - across * w1 + dir * 2);
        }
    }
    if (b.tailSpots.isValid()) {
        p.setPen(Qt::NoPen);
        p.setBrush(b.tailSpots);
        for (double k = 0.3; k < 1.0; k += 0.17) {
            const QPointF c = root + dir * (b.tailLength * k);
            p.drawEllipse(c + across * (w0 * 0.55), 2.2, 2.2);
            p.drawEllipse(c - across * (w0 * 0.35), 1.6, 1.6);
        }
        // A pale end to the tail; the clip cuts it to the shape of the tip.
        p.drawEllipse(tip + dir * (w1 * 0.1), w1 * 0.9, w1 * 0.35);
    }
    p.restore();
}

// Called twice by PaintBird: the far leg before the body, slightly darker and set back, and the
// near leg last.
void paintLegs(QPainter& p, const BirdLook& b, const Geometry& g, bool nearSide)
{
    const double dx = nearSide ? 4 : -5;
    // The hip lies 0.22 h above the underside level that the leg length is measured from, so the
    // leg starts within the body and no gap can open between them.
    const QPointF hip(dx * 0.8, g.centre.y() + g.h * 0.7);
    const QPointF foot(dx, 0);
    const QColor colour = nearSide ? b.legs : b.legs.darker(118);
    // A wide dark line under a narrower coloured one gives an outline: 4.6 against 3.0 leaves 0.8
    // units on each side. The toes below use the same method.
    p.setPen(roundPen(outlineOf(b.legs), 4.6));
    p.drawLine(hip, foot);
    p.setPen(roundPen(colour, 3.0));
    p.drawLine(hip, foot);
    // Three toes forward over the perch and one behind.
    for (const QPointF& toe : {QPointF(9, 3.5), QPointF(6.5, 5.5), QPointF(-7, 3.5)}) {
        QPainterPath grip;
        grip.moveTo(foot);
        grip.quadTo(foot + QPointF(toe.x() * 0.7, -0.5), foot + toe);
        p.setPen(roundPen(outlineOf(b.legs), 4.0));
        p.setBrush(Qt::NoBrush);
        p.drawPath(grip);
        p.setPen(roundPen(colour, 2.4));
        p.drawPath(grip);
    }
}

// Layers colour from the back outward to the marks, each covering part of what came before, all
// clipped to the silhouette so that the generous ellipses can't spill out.
void paintPlumage(QPainter& p, const BirdLook& b, const Geometry& g)
{
    p.save();
    p.setClipPath(g.silhouette);
    p.setPen(Qt::NoPen);
    p.fillPath(g.silhouette, b.back);

    // Underparts: belly, then the breast blending into it.
    if (b.breastBorder.isValid()) {
        // A band of colour around the breast patch that also covers the face.
        const QPainterPath patch =
            ellipse(g.head + QPointF(g.r * 0.55, g.r * 1.35), g.r * 1.35, g.r * 1.95, -20);
        p.fillPath(g.underparts, b.belly);
        // The same shape 0.2 r larger in both radii, painted first so that its rim shows around
        // the patch. For the robin, with r at 24, that is a band of about 4.8 units.
        p.fillPath(ellipse(g.head + QPointF(g.r * 0.5, g.r * 1.35), g.r * 1.55, g.r * 2.15, -20),
                   b.breastBorder);
        p.fillPath(patch, b.breast);
    } else {
        p.fillPath(g.underparts, b.belly);
        QRadialGradient fade(g.breast.boundingRect().center(), g.a * 0.75);
        fade.setColorAt(0.0, b.breast);
        fade.setColorAt(0.65, b.breast);
        fade.setColorAt(1.0, QColor(b.breast.red(), b.breast.green(), b.breast.blue(), 0));
        p.setBrush(fade);
        p.drawPath(g.breast.intersected(g.underparts.united(g.breast)));
        p.fillPath(ellipse(g.head + QPointF(g.r * 0.35, g.r * 0.8), g.r * 0.8, g.r * 0.62, 0), b.throat);
    }

    // The head: the crown above the eye line, reaching down the nape, and
    // the face below it.
    QPainterPath headCircle;
    headCircle.addEllipse(g.head, g.r, g.r);
    // With a border colour the patch above already serves as the face, and painting the face here
    // would cover it.
    if (!b.breastBorder.isValid()) {
        QPainterPath faceArea = headCircle.subtracted(
            ellipse(g.head + QPointF(-g.r * 0.2, -g.r * 0.55), g.r * 1.2, g.r * 0.75, 0));
        faceArea =
            faceArea.intersected(ellipse(g.head + QPointF(g.r * 0.1, g.r * 0.1), g.r * 0.95, g.r * 0.85, 0));
        p.fillPath(faceArea, b.face);
    }
    QPainterPath cap = headCircle.intersected(
        ellipse(g.head + QPointF(-g.r * 0.25, -g.r * 0.62), g.r * 1.25, g.r * 0.78, 0));
    // The nape part extends behind the head circle, to about 1.3 r, so it is cut to the silhouette
    // and not to the head.
    cap = cap.united(ellipse(g.head + QPointF(-g.r * 0.75, -g.r * 0.05), g.r * 0.55, g.r * 0.7, -30)
                         .intersected(g.silhouette));
    p.fillPath(cap, b.crown);

    if (b.bib.isValid()) {
        // A black throat, chin to chest, and a stripe down the middle of the belly.
        p.fillPath(ellipse(g.head + QPointF(g.r * 0.1, g.r * 0.95), g.r * 0.95, g.r * 0.55, -10), b.bib);
        QPainterPath stripe;
        const QPointF top = g.head + QPointF(g.r * 0.45, g.r * 1.1);
        const QPointF low = g.centre + g.n * (g.h * 0.95) - g.u * (g.a * 0.1);
        stripe.moveTo(top);
        stripe.cubicTo(top + QPointF(g.r * 0.6, g.r * 0.9), low + g.u * (g.a * 0.6), low);
        p.setPen(roundPen(b.bib, g.r * 0.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(stripe);
        // The spots further down rely on there being no pen; with the bib's pen left in place each
        // would get a thick outline.
        p.setPen(Qt::NoPen);
    }
    // Comes after crown and bib, so the pale patch lies on top of the dark head.
    if (b.cheekPatch.isValid())
        p.fillPath(ellipse(g.head + QPointF(g.r * 0.02, g.r * 0.32), g.r * 0.62, g.r * 0.4, -8),
                   b.cheekPatch);

    if (b.spots.isValid()) {
        // Arrowhead spots in loose rows over breast and flanks.
        p.save();
        // Setting a clip replaces the one in force, so the silhouette has to be included again
        // here. The inner save and restore bring the outer clip back afterwards. The bars below do
        // the same.
        p.setClipPath(g.underparts.united(g.breast)
                          .intersected(g.silhouette)
                          .subtracted(ellipse(g.head, g.r * 1.05, g.r * 1.05, 0)));
        p.setBrush(b.spots);
        for (int row = 0; row < 6; ++row) {
            for (int k = 0; k < 9; ++k) {
                // Odd rows move back by 0.12 a, half the spacing of 0.24 a, which staggers the
                // spots. With a at 50 the spacing is 12 units and the shift 6.
                const double along = g.a * (0.95 - k * 0.24 - (row % 2) * 0.12);
                const double down = g.h * (-0.1 + row * 0.22);
                const QPointF c = g.centre + g.u * along + g.n * down;
                // Varies the size from 2.3 to 3.05 by position instead of at random, so the same
                // look always gives the same picture. Row 1, spot 2 has (7 + 6) % 4 = 1 and a size
                // of 2.55.
                const double s = 2.3 + 0.25 * ((row * 7 + k * 3) % 4);
                QPainterPath drop;
                drop.moveTo(c + QPointF(0, -s * 1.1));
                drop.quadTo(c + QPointF(s * 1.1, s * 0.2), c + QPointF(0, s * 1.1));
                drop.quadTo(c + QPointF(-s * 1.1, s * 0.2), c + QPointF(0, -s * 1.1));
                p.drawPath(drop);
            }
        }
        p.restore();
    }
    if (b.bars.isValid()) {
        p.save();
        p.setClipPath(
            g.underparts.intersected(g.silhouette).subtracted(ellipse(g.head, g.r * 1.1, g.r * 1.1, 0)));
        p.setPen(roundPen(b.bars, 1.3));
        p.setBrush(Qt::NoBrush);
        // Runs beyond both ends of the body, from -1.2 to about 1.22 of a, so the clip decides
        // where the bars stop.
        for (double k = -1.2; k < 1.3; k += 0.11) {
            const QPointF c = g.centre + g.u * (g.a * k) + g.n * (g.h * 0.55);
            QPainterPath bar;
            bar.moveTo(c - g.n * (g.h * 0.7) + g.u * 3);
            bar.quadTo(c + g.u * 1.5, c + g.n * (g.h * 0.7) + g.u * 3);
            p.drawPath(bar);
        }
        p.restore();
    }

    // Stripes above and through the eye.
    if (b.eyeStripe.isValid()) {
        p.setPen(roundPen(b.eyeStripe, g.r * 0.16));
        // Runs straight through the eye; paintFace draws the eye later, on top of it.
        p.drawLine(g.beakBase + QPointF(-g.r * 0.1, -g.r * 0.1), g.eye + QPointF(-g.r * 0.75, g.r * 0.08));
    }
    if (b.eyebrow.isValid()) {
        QPainterPath brow;
        brow.moveTo(g.beakBase + QPointF(-g.r * 0.12, -g.r * 0.35));
        brow.quadTo(g.eye + QPointF(0, -g.r * 0.42), g.eye + QPointF(-g.r * 0.8, -g.r * 0.18));
        p.setPen(roundPen(b.eyebrow, g.r * 0.15));
        p.setBrush(Qt::NoBrush);
        p.drawPath(brow);
    }
    p.restore();
}

// Draws the folded wing from shoulder to tip over the finished body. It isn't clipped to the
// silhouette, so a long wing can reach past the rump.
void paintWing(QPainter& p, const BirdLook& b, const Geometry& g)
{
    const QPointF s = g.shoulder, w = g.wingTip;
    // Used as a divisor below. Shoulder and tip lie 0.63 h apart across the body, so any
    // bodyHeight above zero keeps this from being zero.
    const double length = std::hypot(s.x() - w.x(), s.y() - w.y());
    QPainterPath wing;
    wing.moveTo(s);
    wing.cubicTo(s - g.u * (length * 0.25) - g.n * (g.h * 0.22),
                 w + g.u * (length * 0.35) - g.n * (g.h * 0.16), w);
    wing.cubicTo(w + g.u * (length * 0.4) + g.n * (g.h * 0.32),
                 s - g.u * (length * 0.05) + g.n * (g.h * 0.72), s);
    wing.closeSubpath();
    p.setPen(roundPen(outlineOf(b.wing), 1.3));
    p.setBrush(b.wing);
    p.drawPath(wing);

    p.save();
    p.setClipPath(wing);
    // Coverts toward the front, long flight feathers toward the tip.
    const QPointF along = (w - s) / length;
    const QPointF downAcross(-along.y(), along.x());
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 5; ++i) {
        const double k = 0.42 + i * 0.11;
        const QPointF start = s + along * (length * k) + downAcross * (g.h * 0.48);
        p.setPen(roundPen(b.wingEdge, 1.5));
        // The five lines start at 0.42 to 0.86 of the wing's length and close up toward the tip,
        // where they end within 4.8 units of each other.
        p.drawLine(start, w - downAcross * (i * 1.2));
    }
    if (b.fineBars.isValid()) {
        p.setPen(roundPen(b.fineBars, 1.5));
        for (double k = 0.15; k < 1.0; k += 0.09) {
            const QPointF c = s + along * (length * k);
            p.drawLine(c - downAcross * (g.h * 0.3), c + downAcross * (g.h * 0.8) - along * 3);
        }
    }
    // The count decides here, not whether the colour is valid, so a look needs both wingBars and
    // wingBarCount. The first bar, at 0.22 of the length, is the broader one; a second follows at
    // 0.38.
    for (int i = 0; i < b.wingBarCount; ++i) {
        const QPointF c = s + along * (length * (0.22 + i * 0.16));
        QPainterPath bar;
        bar.moveTo(c - downAcross * (g.h * 0.3) - along * 2);
        bar.quadTo(c + downAcross * (g.h * 0.2) + along * 4, c + downAcross * (g.h * 0.8) - along * 4);
        p.setPen(roundPen(b.wingBars, i == 0 ? 5.0 : 3.6));
        p.drawPath(bar);
    }
    if (b.shoulderPatch.isValid()) {
        p.setPen(Qt::NoPen);
        p.setBrush(b.shoulderPatch);
        p.drawEllipse(s + along * (length * 0.08) + downAcross * (g.h * 0.12), length * 0.09, g.h * 0.2);
    }
    p.restore();
}

void paintFace(QPainter& p, const BirdLook& b, const Geometry& g)
{
    // The bill: upper mandible, lower mandible and the line between them.
    const QPointF base = g.beakBase;
    const double len = b.beakLength, depth = b.beakDepth;
    const QPointF tip = base + QPointF(len, b.beakDroop + depth * 0.05);
    QPainterPath upper;
    // Starts 3 units behind the bill's base, so it overlaps the head and leaves no gap.
    upper.moveTo(base + QPointF(-3, -depth * 0.55));
    upper.quadTo(base + QPointF(len * 0.55, -depth * 0.5), tip);
    upper.quadTo(base + QPointF(len * 0.5, depth * 0.05), base + QPointF(-3, depth * 0.05));
    upper.closeSubpath();
    QPainterPath lower;
    lower.moveTo(base + QPointF(-3, depth * 0.05));
    // The lower mandible ends 6 percent of the bill's length short of the tip. It is drawn first,
    // so the upper one covers the edge where they meet.
    lower.quadTo(base + QPointF(len * 0.5, depth * 0.05), tip - QPointF(len * 0.06, -0.3));
    lower.quadTo(base + QPointF(len * 0.45, depth * 0.5), base + QPointF(-3, depth * 0.5));
    lower.closeSubpath();
    QLinearGradient bill(base, tip);
    bill.setColorAt(0, b.beakBase);
    bill.setColorAt(0.45, b.beak);
    bill.setColorAt(1, b.beak);
    p.setPen(roundPen(outlineOf(b.beak), 1.2));
    p.setBrush(bill);
    p.drawPath(lower);
    QLinearGradient top(base, tip);
    // Uses the darker of the two colours at the base, so a pale base shows on the lower mandible
    // alone. The cuckoo gets yellow below and an evenly dark upper bill.
    top.setColorAt(0, b.beakBase.lightness() > b.beak.lightness() ? b.beak : b.beakBase);
    top.setColorAt(1, b.beak);
    p.setBrush(top);
    p.drawPath(upper);

    // The eye, with its ring when the species has one.
    const double er = g.r * 0.2;
    // The ring is a larger disc under the eye, and only its rim stays visible. With r at 20 the
    // eye has a radius of 4 and the ring 6.2. Without a ring colour a faint white disc sets the
    // eye off from the plumage.
    if (b.eyeRing.isValid()) {
        p.setPen(Qt::NoPen);
        p.setBrush(b.eyeRing);
        p.drawEllipse(g.eye, er * 1.55, er * 1.55);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 60));
        p.drawEllipse(g.eye, er * 1.25, er * 1.25);
    }
    p.setBrush(b.iris.isValid() ? b.iris : QColor(0x16, 0x12, 0x10));
    p.drawEllipse(g.eye, er, er);
    // A coloured iris needs a pupil of its own; without one the whole eye is already dark.
    if (b.iris.isValid()) {
        p.setBrush(QColor(0x16, 0x12, 0x10));
        p.drawEllipse(g.eye, er * 0.5, er * 0.5);
    }
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawEllipse(g.eye + QPointF(er * 0.35, -er * 0.38), er * 0.32, er * 0.32);
}

// Lays one gradient over the silhouette, from a soft highlight at the top of the head to a light
// shadow far from it. Wing, face and near leg are painted later and so keep their plain colours.
void paintLight(QPainter& p, const Geometry& g)
{
    p.save();
    p.setClipPath(g.silhouette);
    const QRectF box = g.silhouette.boundingRect();
    QRadialGradient sheen(g.head + QPointF(-g.r * 0.3, -g.r * 0.6), box.width() * 0.9);
    sheen.setColorAt(0, QColor(255, 255, 255, 60));
    sheen.setColorAt(0.5, QColor(255, 255, 255, 10));
    sheen.setColorAt(1, QColor(0, 0, 0, 55));
    p.fillRect(box, sheen);
    p.restore();
}

} // namespace

// Draws the bird standing with its feet at the given point, where scale is the size of one look
// unit: a body of 100 units at scale 2 is 200 long. The toes reach up to 5.5 units below that
// point. The caller's transform, pen, brush and render hints are restored at the end.
void PaintBird(QPainter& painter, const BirdLook& look, QPointF feet, double scale)
{
    const Geometry g(look);
    painter.save();
    painter.translate(feet);
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    paintLegs(painter, look, g, false);
    paintTail(painter, look, g);
    paintPlumage(painter, look, g);
    paintLight(painter, g);
    // The outline follows plumage and light so that neither covers its inner half, and comes
    // before the wing, which lies across it.
    painter.setPen(roundPen(outlineOf(look.back), 1.4));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(g.silhouette);
    paintWing(painter, look, g);
    paintFace(painter, look, g);
    // Last, so the near leg stands in front of the belly.
    paintLegs(painter, look, g, true);
    painter.restore();
}
