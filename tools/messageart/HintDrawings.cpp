/*
 * Paints illustrations on posture and eye care, chosen by a text id from one table. Hints that
 * show a person at a desk build a Workstation, adjust its pose or furniture, call its paint and
 * then lay arrows, dashed lines and badges over it at points asked of the same figure. The others
 * compose their scene directly from pixel offsets within the given area. Side views use stage
 * units with y up, whereas screen offsets added afterwards are pixels with y down, so the two must
 * not be mixed. Within a scene, later calls cover earlier ones.
 */
#include "HintDrawings.h"

#include "Drawing.h"
#include "Palette.h"
#include "Props.h"
#include "SideFigure.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <cmath>
#include <functional>
#include <map>

namespace {

using Drawing = std::function<void(QPainter&, const QRectF&, const QStringList& labels)>;

// The direction from a to b in the degrees the drawing helpers use
// (0 right, counter-clockwise, on screen).
double screenAngle(QPointF a, QPointF b)
{
    // The y difference is negated because pixels count downward: a point straight above gives 90,
    // one straight below -90. Results stay within -180 to 180.
    return qRadiansToDegrees(std::atan2(-(b.y() - a.y()), b.x() - a.x()));
}

// A person at a desk seen from the side, as most hints show it: the chair,
// the desk with keyboard and monitor, and the figure typing.
struct Workstation
{
    // Sets the pose first and then derives the furniture from it: the desk begins 8 units before
    // the wrist, the screen's top is 1 unit above the eye and the screen stands 60 units ahead.
    // These are plain values, so a later change of pose does not move them; a drawing that needs
    // them to follow must set them again before paint.
    explicit Workstation(const QRectF& area, double scale = 1.65, double left = 185)
    {
        // The floor line lies 8 pixels above the bottom of the area, and left says how far in the
        // stage's x = 0 is.
        stage.origin = QPointF(area.left() + left, area.bottom() - 8);
        stage.scale = scale;
        floorY = stage.origin.y();
        figure = SideFigure::seated(hipX, seatTop);
        figure.torso = 88;
        figure.head = 90;
        figure.nearArm = {-74, 8, 2};
        figure.farArm = {-77, 10, 3};
        deskFront = figure.wrist(figure.nearArm).x() - 8;
        screenTop = figure.eye().y() + 1;
        screenBottom = screenTop - 34;
        screenX = figure.eye().x() + 60;
    }

    QPointF at(QPointF units) const { return stage.at(units.x(), units.y()); }

    // Works from back to front: room, decoration, shadows, desk, extra, monitor, keyboard, chair
    // and at last the figure, whose hands therefore lie over the keys. The overlays of a hint
    // belong after this call, since the room fills the area.
    void paint(QPainter& p, const QRectF& area) const
    {
        Draw::room(p, area, floorY);
        if (decor) {
            // A picture on the wall and a plant in the corner.
            Props::framedPicture(p, QRectF(area.left() + 34, area.top() + 34, 70, 52));
            Props::plant(p, stage, deskFront + deskDepth + 34, 0, 44);
        }
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 20));
        p.drawEllipse(stage.at(chairX, 0), stage.px(30), stage.px(3.5));
        p.drawEllipse(stage.at(deskFront + deskDepth / 2, 0), stage.px(deskDepth / 2 + 6), stage.px(3.5));
        p.restore();
        Props::desk(p, stage, deskFront, deskDepth, deskHeight);
        // An empty std::function must not be called, hence the test.
        if (extra)
            extra(p);
        Props::monitor(p, stage, screenX, deskHeight, screenBottom, screenTop);
        if (withKeyboard)
            Props::keyboard(p, stage, deskFront + 2, deskHeight, 24);
        Props::chair(p, stage, chairX, seatTop, backTilt);
        figure.paint(p, stage);
    }

    Stage stage;
    // In pixels, while the measures below are in stage units. It is a copy of the stage's origin,
    // so moving the origin means setting this too.
    double floorY = 0;
    double hipX = -6;
    double chairX = -1;
    // The constructor hands this and hipX to the figure. Changing either one later moves no part
    // of the body, though the chair follows seatTop.
    double seatTop = 42;
    double backTilt = 6;
    double deskHeight = 68;
    double deskFront = 20;
    double deskDepth = 66;
    double screenX = 0;
    double screenBottom = 0;
    double screenTop = 0;
    bool withKeyboard = true;
    bool decor = true;
    std::function<void(QPainter&)> extra; // things on the desk behind the monitor
    SideFigure figure;
};

void eyeLevel(QPainter& p, const QRectF& area, const QStringList&)
{
    const Workstation w(area);
    w.paint(p, area);
    const QPointF eye = w.at(w.figure.eye());
    const QPointF top = w.stage.at(w.screenX - 7, w.screenTop);
    // Both ends share the eye's y, which makes this a level line whatever the pose. The screen's
    // top is 1 unit above the eye, under 2 pixels at this scale, so the line meets the screen at
    // its upper edge.
    Draw::dashed(p, eye + QPointF(5, 0), QPointF(top.x() + 30, eye.y()), Palette::guide, 2.5);
    // The gaze itself slopes down, to a point 12 units below the top of the screen.
    Draw::arrow(p, eye + QPointF(6, 4), w.stage.at(w.screenX - 8, w.screenTop - 12), Palette::guide, 2.5);
    Draw::badge(p, QPointF(top.x() + 50, eye.y()), 14, true);
}

void armLength(QPainter& p, const QRectF& area, const QStringList&)
{
    Workstation w(area, 1.45, 190);
    w.figure.nearArm = {-2, 2, 0};
    w.figure.head = 92;
    // Puts the screen 8 units beyond the outstretched fingertips, so the arm has to be posed
    // first. The desk keeps the place the constructor worked out from the typing pose.
    w.screenX = w.figure.fingerTips(w.figure.nearArm).x() + 8;
    w.paint(p, area);
    // The measuring arrow runs 20 units above the centre of the head. Dashed lines lead up to its
    // two ends from the eye and from the screen's top, so its length is the distance between the
    // two.
    const double y = w.figure.headCentre().y() + 20;
    const QPointF from = w.stage.at(w.figure.eye().x() + 1, y);
    const QPointF to = w.stage.at(w.screenX - 6, y);
    Draw::dashed(p, w.at(w.figure.eye()) + QPointF(3, -6), from, Palette::guide, 1.5);
    Draw::dashed(p, w.stage.at(w.screenX - 6, w.screenTop + 1), to, Palette::guide, 1.5);
    Draw::arrow(p, from, to, Palette::guide, 2.5, true);
    Draw::plate(p, (from + to) / 2 + QPointF(0, -14), QStringLiteral("50–70 cm"), 12, Qt::white,
                Palette::guide);
    Draw::badge(p, to + QPointF(40, 20), 14, true);
}

// Three round scenes in a row: every 20 minutes, 6 metres away, 20 seconds.
void twentyRule(QPainter& p, const QRectF& area, const QStringList& labels)
{
    Draw::room(p, area, area.bottom() + 1);
    const double r = 56;
    const double y = area.top() + 96;
    const QPointF centres[] = {{area.left() + 92, y}, {area.center().x(), y}, {area.right() - 92, y}};
    // value() falls back to the English text when the list has no such item; an empty string that
    // is present is used as it stands.
    const QString captions[] = {labels.value(0, QStringLiteral("every 20 min")),
                                labels.value(1, QStringLiteral("20 ft / 6 m away")),
                                labels.value(2, QStringLiteral("for 20 s"))};
    for (int i = 0; i < 3; ++i) {
        const QPointF c = centres[i];
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 22));
        p.drawEllipse(c + QPointF(0, 4), r, r);
        p.setPen(QPen(Qt::white, 5));
        p.setBrush(i == 1 ? QColor(Palette::sky) : QColor(0xFF, 0xFB, 0xF2));
        p.drawEllipse(c, r, r);
        p.restore();
        Draw::plate(p, c + QPointF(0, r + 22), captions[i], 13, Qt::white, Palette::guide);
    }
    Props::clock(p, centres[0], 38, 20);
    Props::stopwatch(p, centres[2] + QPointF(0, 6), 34, 20);

    // The far view: a landscape with a tree and a sight line from an eye.
    const QPointF c = centres[1];
    QPainterPath lens;
    // The white ring is 5 pixels wide and centred on the radius, so its inner edge is at r - 2.5.
    // Clipping there keeps the landscape from painting over the ring.
    lens.addEllipse(c, r - 2.5, r - 2.5);
    p.save();
    p.setClipPath(lens);
    Draw::sky(p, QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
    QPainterPath hill;
    hill.moveTo(c.x() - r, c.y() + r);
    hill.lineTo(c.x() - r, c.y() + 16);
    hill.quadTo(c.x(), c.y() + 2, c.x() + r, c.y() + 12);
    hill.lineTo(c.x() + r, c.y() + r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xA9, 0xCF, 0x8E));
    p.drawPath(hill);
    Props::tree(p, c + QPointF(26, 12), 44);
    // Ends the clip, so that the eye, the sight line and the arrow are drawn whole.
    p.restore();
    Props::eye(p, c + QPointF(-26, -20), 42, 0);
    Draw::dashed(p, c + QPointF(-4, -17), c + QPointF(18, -8), Palette::guide, 2);
    Draw::arrow(p, c + QPointF(-14, 30), c + QPointF(30, 30), Palette::guide, 2, true);

    // Two arrows join three circles, each leaving 8 pixels free at both ends; i + 1 is why the
    // loop stops at 2.
    for (int i = 0; i < 2; ++i)
        Draw::arrow(p, centres[i] + QPointF(r + 8, 0), centres[i + 1] - QPointF(r + 8, 0), Palette::softInk,
                    2.5);
}

// A forearm, hand and fingers seen from the side, in units of the stage.
void paintHand(QPainter& p, const Stage& s, QPointF elbow, QPointF wrist, QPointF knuckles, QPointF tips,
               double line)
{
    auto at = [&s](QPointF u) { return s.at(u.x(), u.y()); };
    // The sleeve ends 9 units from the wrist on the way to the elbow. With the elbow at x = -30
    // and the wrist at x = 40 that is about x = 31. Elbow and wrist must differ, as their distance
    // is the divisor.
    const QPointF cuff =
        wrist + (elbow - wrist) * (9.0 / std::hypot(elbow.x() - wrist.x(), elbow.y() - wrist.y()));
    Draw::capsule(p, at(cuff), at(wrist), s.px(3.3), Palette::skin, Palette::skinLine, line);
    // Drawn after the bare wrist, so that the sleeve's rounded end lies over the skin.
    Draw::capsule(p, at(elbow), at(cuff), s.px(4.8), Palette::shirt, Palette::shirtLine, line);
    // The thumb under the palm, the palm, then the curled fingers.
    const QPointF thumb = wrist + (knuckles - wrist) * 0.75 + QPointF(0, -2.6);
    // Comes before the palm, which then hides the root of the thumb.
    Draw::capsule(p, at(wrist + (knuckles - wrist) * 0.3), at(thumb), s.px(1.6), Palette::skin.darker(106),
                  Palette::skinLine, line);
    Draw::capsule(p, at(wrist), at(knuckles), s.px(3.4), Palette::skin, Palette::skinLine, line);
    // A control point just short of halfway, pushed forward and up, makes the fingers arch before
    // they come down on the keys.
    const QPointF middle = knuckles + (tips - knuckles) * 0.45 + QPointF(1.4, 1.2);
    p.save();
    // The same curve is stroked twice, wide in the line colour and then narrower in skin, so that
    // line pixels remain as an outline on both sides.
    p.setPen(Draw::roundPen(Palette::skinLine, s.px(3.6) + 2 * line));
    QPainterPath finger;
    finger.moveTo(at(knuckles));
    finger.quadTo(at(middle), at(tips));
    p.setBrush(Qt::NoBrush);
    p.drawPath(finger);
    p.setPen(Draw::roundPen(Palette::skin, s.px(3.6)));
    p.drawPath(finger);
    p.restore();
}

// A keyboard seen from the side on a desk top at y = 0, its keys in a row.
void paintKeyboard(QPainter& p, const Stage& s, double from, double to, double line)
{
    p.save();
    QPolygonF board;
    // The board rises from 1.6 units near the front to 3.4 at the back. The corner moved in by 1
    // gives it a slanted front.
    board << s.at(from, 0) << s.at(to, 0) << s.at(to, 3.4) << s.at(from + 1, 1.6);
    p.setPen(QPen(Palette::keysLine, line));
    p.setBrush(Palette::keys);
    p.drawPolygon(board);
    p.setBrush(Qt::white);
    // Keys are 4.4 units wide and 5.6 apart, and the loop ends before one would pass the back of
    // the board. From 24 to 96 this gives twelve, the last starting at 88.6.
    for (double x = from + 3; x + 4.5 < to; x += 5.6) {
        // Follows the slope of the board: halfway along, the keys start at 1.6 + 0.9 = 2.5 units.
        const double top = 1.6 + (x - from) / (to - from) * 1.8;
        p.drawRoundedRect(QRectF(s.at(x, top + 1.8), s.at(x + 4.4, top)), s.px(0.6), s.px(0.6));
    }
    p.restore();
}

void paintDeskTop(QPainter& p, const Stage& s, double from, double to, double line)
{
    p.save();
    p.setPen(QPen(Palette::woodLine, line));
    p.setBrush(Palette::wood);
    p.drawRect(QRectF(s.at(from, 0), s.at(to, -30)));
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::woodTop);
    // A lighter strip for the surface, pulled in by a pixel at the top and sides to leave the
    // outline visible.
    p.drawRect(QRectF(s.at(from, 0), s.at(to, -1.2)).adjusted(1, 1, -1, 0));
    p.restore();
}

// A forearm and hand over the keys seen close up, the wrist straight; a
// small picture of a wrist bent up from the desk edge beside it.
void wrists(QPainter& p, const QRectF& area, const QStringList&)
{
    Draw::room(p, area, area.bottom() + 1);
    Stage s;
    s.scale = 3.6;
    // Here y = 0 is the surface of the desk, not a floor, and it lies 56 pixels above the bottom
    // of the area.
    s.origin = QPointF(area.left() + 40, area.bottom() - 56);
    paintDeskTop(p, s, -60, 200, 2);
    paintKeyboard(p, s, 24, 96, 2);
    // Wrist and knuckles are less than half a unit apart in height, which is what makes the hand
    // look straight. The dashed line above runs nearly parallel to them.
    const QPointF wrist(40, 10.2), knuckles(50.5, 9.8), tips(57, 5.0);
    paintHand(p, s, QPointF(-30, 10.6), wrist, knuckles, tips, 2);
    Draw::dashed(p, s.at(-8, 16.2), s.at(53, 15.6), Palette::guide, 2.5);
    Draw::plate(p, s.at(14, 23), QStringLiteral("straight"), 13, Qt::white, Palette::guide);
    Draw::badge(p, s.at(66, 22), 15, true);

    // The inset: the wrist rests on the desk edge and the hand bends up.
    const QRectF inset(area.right() - 184, area.top() + 12, 170, 104);
    p.save();
    p.setPen(QPen(QColor(0xC9, 0xD2, 0xDA), 2));
    p.setBrush(QColor(0xFF, 0xFF, 0xFF, 240));
    p.drawRoundedRect(inset, 10, 10);
    QPainterPath clip;
    clip.addRoundedRect(inset.adjusted(2, 2, -2, -2), 8, 8);
    // The small desk spans 140 units, or 308 pixels at this scale, but the inset is 170 wide. The
    // clip cuts off the rest and, being 2 pixels in, spares the border.
    p.setClipPath(clip);
    Stage small;
    small.scale = 2.2;
    small.origin = QPointF(inset.left() + 8, inset.bottom() - 24);
    paintDeskTop(p, small, -20, 120, 1.4);
    paintKeyboard(p, small, 40, 100, 1.4);
    // The same hand with the wrist low at 4.2 and the knuckles 6 units higher, so it bends upward.
    paintHand(p, small, QPointF(-30, 8), QPointF(30, 4.2), QPointF(38.5, 10.2), QPointF(46, 6.2), 1.4);
    p.restore();
    Draw::badge(p, inset.topRight() + QPointF(-16, 16), 11, false);
}

void feet(QPainter& p, const QRectF& area, const QStringList&)
{
    const Workstation w(area);
    w.paint(p, area);
    const SideFigure& f = w.figure;
    const QPointF knee = w.at(f.knee(f.nearLeg));
    const QPointF hip = w.at(f.hip);
    const QPointF ankle = w.at(f.ankle(f.nearLeg));
    // The wedge follows the figure's joints but the label is a fixed text, so a changed pose calls
    // for a look at both.
    Draw::angleMark(p, knee, screenAngle(knee, ankle), screenAngle(knee, hip), 22, QStringLiteral("90°"));
    // The soles flat on the floor.
    const QPointF heel = w.stage.at(f.ankle(f.nearLeg).x() - 6, 0);
    const QPointF toe = w.stage.at(f.toes(f.nearLeg).x() + 6, 0);
    p.save();
    p.setPen(Draw::roundPen(Palette::good, 4));
    // Lies 4 pixels under the floor line with a 4-pixel pen, so it covers 2 to 6 pixels below it
    // and still fits into the 8 that the stage leaves.
    p.drawLine(heel + QPointF(0, 4), toe + QPointF(0, 4));
    p.restore();
    Draw::badge(p, toe + QPointF(26, -18), 14, true);
}

void blink(QPainter& p, const QRectF& area, const QStringList&)
{
    Draw::room(p, area, area.bottom() + 1);
    const QPointF c = area.center() + QPointF(0, 2);
    QRadialGradient halo(c, 150);
    halo.setColorAt(0, QColor(255, 255, 255, 230));
    halo.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(area, halo);
    // The same eye three times: open, closing, closed, and open again.
    const double lids[] = {0.0, 0.55, 1.0};
    const double xs[] = {-150, -10, 130};
    for (int i = 0; i < 3; ++i) {
        const QPointF at = c + QPointF(xs[i], -8);
        p.save();
        p.setPen(Qt::NoPen);
        // Rebuilt from its parts to add an alpha, which leaves the halo showing through.
        p.setBrush(QColor(Palette::skin.red(), Palette::skin.green(), Palette::skin.blue(), 120));
        p.drawEllipse(at, 62, 44);
        p.restore();
        Props::eye(p, at, 100, lids[i]);
        // The brow above each eye.
        QPainterPath brow;
        brow.moveTo(at + QPointF(-40, -40));
        brow.quadTo(at + QPointF(0, -58), at + QPointF(42, -38));
        p.setPen(Draw::roundPen(Palette::hair, 6));
        p.setBrush(Qt::NoBrush);
        p.drawPath(brow);
    }
    // The skin patches are 62 pixels to either side of their eyes, so the first gap runs from -88
    // to -72. This arrow is centred on it at -80, and the next does the same at 60. Moving an eye
    // means moving these too.
    Draw::arrow(p, c + QPointF(-94, -8), c + QPointF(-66, -8), Palette::guide, 3);
    Draw::arrow(p, c + QPointF(46, -8), c + QPointF(74, -8), Palette::guide, 3);
    Props::waterDrop(p, c + QPointF(-196, 40), 14);
    Props::waterDrop(p, c + QPointF(178, 44), 12);
    Props::waterDrop(p, c + QPointF(196, 18), 9);
    Draw::plate(p, c + QPointF(0, 76), QStringLiteral("blink, blink, blink"), 13, Qt::white, Palette::guide);
}

// A room seen from above: daylight from the window crosses the desk from
// the side; the screen faces neither toward nor away from the window.
void light(QPainter& p, const QRectF& area, const QStringList&)
{
    p.fillRect(area, Palette::floorFar);
    // Floor boards.
    p.save();
    p.setPen(QPen(Palette::floorNear, 1.5));
    // One board joint every 26 pixels, for as long as the area lasts.
    for (double y = area.top() + 18; y < area.bottom(); y += 26)
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    p.restore();
    // The wall on the left with its window.
    const QRectF wall(area.left(), area.top(), 26, area.height());
    p.fillRect(wall, Palette::wallTop.darker(112));
    // The pane is 12 pixels wide and sits inside the 26 of the wall, frame included.
    const QRectF pane(area.left() + 8, area.top() + 46, 12, 130);
    p.fillRect(pane.adjusted(-3, -3, 3, 3), Palette::windowFrame);
    Draw::sky(p, pane);
    // Sunbeams across the floor.
    p.save();
    // The light is strongest at the window and gone at the right side. The beam is laid down
    // before the furniture, so it shows on the floor alone.
    QLinearGradient beam(pane.right(), 0, area.right(), 0);
    beam.setColorAt(0, QColor(0xFF, 0xE9, 0x9A, 170));
    beam.setColorAt(1, QColor(0xFF, 0xE9, 0x9A, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(beam);
    QPolygonF rays;
    // The beam widens by 26 pixels above and below on its way across.
    rays << pane.topRight() << QPointF(area.right(), pane.top() - 26)
         << QPointF(area.right(), pane.bottom() + 26) << pane.bottomRight();
    p.drawPolygon(rays);
    p.restore();
    for (int i = 0; i < 3; ++i) {
        const double y = pane.top() + 24 + i * 40;
        Draw::arrow(p, QPointF(pane.right() + 14, y), QPointF(pane.right() + 64, y), Palette::sunLine, 3);
    }

    // The desk, the monitor facing down the picture, and the person.
    const QPointF d(area.center().x() + 40, area.top() + 70);
    p.save();
    p.setPen(QPen(Palette::woodLine, 2));
    p.setBrush(Palette::wood);
    p.drawRoundedRect(QRectF(d.x() - 100, d.y() - 44, 200, 88), 6, 6);
    p.setPen(QPen(Palette::keysLine, 1.5));
    p.setBrush(Palette::keys);
    p.drawRoundedRect(QRectF(d.x() - 44, d.y() + 14, 88, 22), 4, 4);
    p.setPen(QPen(Palette::shoeLine, 1.5));
    p.setBrush(Palette::screen);
    p.drawRoundedRect(QRectF(d.x() - 56, d.y() - 28, 112, 12), 4, 4);
    // The lit strip is on the lower side of the monitor, toward the person, which shows which way
    // the screen faces.
    p.setBrush(Palette::screenLit);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(d.x() - 50, d.y() - 17, 100, 3));
    p.setBrush(Palette::screen);
    p.drawRoundedRect(QRectF(d.x() - 14, d.y() - 38, 28, 10), 3, 3);
    // Seen from above: the chair, the shoulders and arms, the head.
    const QPointF person(d.x(), d.y() + 86);
    p.setPen(QPen(Palette::chairLine, 2));
    p.setBrush(Palette::chair);
    p.drawRoundedRect(QRectF(person.x() - 34, person.y() + 4, 68, 30), 12, 12);
    p.restore();
    for (const double side : {-1.0, 1.0}) {
        // The arms come before the shoulders, whose ellipse then covers their upper ends. The
        // hands end 50 pixels above the person's centre, and with that centre 86 below the desk's
        // they meet the lower edge of the keyboard, at 36.
        Draw::capsule(p, person + QPointF(side * 30, -2), person + QPointF(side * 26, -40), 7, Palette::shirt,
                      Palette::shirtLine);
        Draw::capsule(p, person + QPointF(side * 26, -40), person + QPointF(side * 18, -50), 5.5,
                      Palette::skin, Palette::skinLine);
    }
    p.save();
    p.setPen(QPen(Palette::shirtLine, 1.5));
    p.setBrush(Palette::shirt);
    p.drawEllipse(person, 38, 17);
    p.setPen(QPen(Palette::hair.darker(130), 1.5));
    p.setBrush(Palette::hair);
    p.drawEllipse(person + QPointF(0, -4), 15, 17);
    p.restore();
    Draw::badge(p, QPointF(d.x() + 128, d.y() + 96), 15, true);

    // The inset: a window right behind the screen glares.
    const QRectF inset(area.right() - 112, area.top() + 12, 100, 68);
    p.save();
    p.setPen(QPen(QColor(0xC9, 0xD2, 0xDA), 2));
    p.setBrush(QColor(0xFF, 0xFF, 0xFF, 240));
    p.drawRoundedRect(inset, 8, 8);
    // Window and sun are painted first and the monitor over them, which puts the glare behind the
    // screen.
    const QRectF back(inset.left() + 14, inset.top() + 10, 72, 30);
    Draw::sky(p, back);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::sun);
    p.drawEllipse(back.center() + QPointF(-22, -4), 7, 7);
    p.setPen(QPen(Palette::shoeLine, 1.2));
    p.setBrush(Palette::screen);
    p.drawRoundedRect(QRectF(inset.left() + 28, inset.top() + 22, 44, 28), 3, 3);
    p.setBrush(Palette::screenLit);
    p.drawRect(QRectF(inset.left() + 31, inset.top() + 25, 38, 20));
    p.setBrush(Palette::screen);
    p.drawRect(QRectF(inset.left() + 47, inset.top() + 50, 6, 8));
    p.restore();
    Draw::badge(p, inset.topRight() + QPointF(-12, 12), 10, false);
}

// A person seen from the front with the shoulders low and loose.
void shoulders(QPainter& p, const QRectF& area, const QStringList&)
{
    Draw::room(p, area, area.bottom() + 1);
    const QPointF base(area.center().x(), area.bottom());
    // Head and shoulders hang from the top of the area while the body runs down to its bottom, so
    // a taller area lengthens the torso and leaves the face as it is.
    const double neckY = area.top() + 116;
    const double shoulderY = neckY + 14;
    // Arms hanging.
    for (const double side : {-1.0, 1.0}) {
        // The arms go in before the body, so that the body's edge covers their inner side. They
        // run 10 pixels past the bottom to hide the rounded ends.
        Draw::capsule(p, QPointF(base.x() + side * 62, shoulderY + 10),
                      QPointF(base.x() + side * 76, area.bottom() + 10), 14, Palette::shirt,
                      Palette::shirtLine, 2);
    }
    // Body.
    QPainterPath body;
    // Begins below the area, which keeps the lower outline out of sight.
    body.moveTo(base.x() - 58, area.bottom() + 4);
    body.lineTo(base.x() - 64, shoulderY + 16);
    body.quadTo(base.x() - 62, shoulderY - 2, base.x() - 34, shoulderY - 4);
    body.lineTo(base.x() + 34, shoulderY - 4);
    body.quadTo(base.x() + 62, shoulderY - 2, base.x() + 64, shoulderY + 16);
    body.lineTo(base.x() + 58, area.bottom() + 4);
    body.closeSubpath();
    p.save();
    p.setPen(QPen(Palette::shirtLine, 2));
    p.setBrush(Palette::shirt);
    p.drawPath(body);
    // Neck and collar.
    p.setPen(QPen(Palette::skinLine, 2));
    p.setBrush(Palette::skin);
    p.drawRoundedRect(QRectF(base.x() - 12, neckY - 18, 24, 30), 8, 8);
    QPainterPath collar;
    // Left open on purpose of its shape: filling closes a path with a straight edge, but the pen
    // follows only the curve, so no line crosses the neck.
    collar.moveTo(base.x() - 20, shoulderY - 4);
    collar.quadTo(base.x(), shoulderY + 14, base.x() + 20, shoulderY - 4);
    p.setPen(QPen(Palette::shirtLine, 2));
    p.setBrush(Palette::skin);
    p.drawPath(collar);
    // Head: hair behind, the face, hair on top.
    const QPointF h(base.x(), neckY - 46);
    p.setPen(QPen(Palette::hair.darker(130), 2));
    p.setBrush(Palette::hair);
    p.drawEllipse(h + QPointF(0, -2), 38, 40);
    p.setPen(QPen(Palette::skinLine, 2));
    p.setBrush(Palette::skin);
    // The ears come before the face, which hides their inner halves. The larger hair ellipse drawn
    // earlier shows around both.
    for (const double side : {-1.0, 1.0})
        p.drawEllipse(h + QPointF(side * 33, 6), 7, 10);
    p.drawEllipse(h + QPointF(0, 6), 32, 34);
    QPainterPath fringe;
    fringe.moveTo(h + QPointF(-34, 0));
    fringe.quadTo(h + QPointF(-30, -40), h + QPointF(4, -40));
    fringe.quadTo(h + QPointF(36, -38), h + QPointF(34, -2));
    fringe.quadTo(h + QPointF(16, -20), h + QPointF(-6, -18));
    fringe.quadTo(h + QPointF(-24, -16), h + QPointF(-34, 0));
    p.setPen(QPen(Palette::hair.darker(130), 2));
    p.setBrush(Palette::hair);
    p.drawPath(fringe);
    // Closed, contented eyes, cheeks and a smile.
    p.setBrush(Qt::NoBrush);
    for (const double side : {-1.0, 1.0}) {
        QPainterPath lid;
        lid.moveTo(h + QPointF(side * 13 - 7, 4));
        // The middle of the curve is lower than its ends, which reads as a closed eye.
        lid.quadTo(h + QPointF(side * 13, 9), h + QPointF(side * 13 + 7, 4));
        p.setPen(Draw::roundPen(Palette::pupil, 2.5));
        p.drawPath(lid);
        p.setPen(Qt::NoPen);
        p.setBrush(Palette::cheek);
        p.drawEllipse(h + QPointF(side * 19, 17), 7, 4.5);
        // Cleared again because the next lid and the smile are open curves, and a leftover brush
        // would fill them.
        p.setBrush(Qt::NoBrush);
    }
    QPainterPath smile;
    smile.moveTo(h + QPointF(-10, 22));
    smile.quadTo(h + QPointF(0, 30), h + QPointF(10, 22));
    p.setPen(Draw::roundPen(Palette::skinLine.darker(115), 2.5));
    p.drawPath(smile);
    p.restore();
    // Shoulders dropping, and lines of calm.
    for (const double side : {-1.0, 1.0}) {
        // The arrows start 44 pixels above the shoulder line and are 30 long, so they end 14 above
        // it. A paler, shorter one goes beside each on the outer side.
        const QPointF s(base.x() + side * 58, shoulderY - 44);
        Draw::arrow(p, s, s + QPointF(0, 30), Palette::guide, 3.5);
        Draw::arrow(p, s + QPointF(side * 26, 6), s + QPointF(side * 26, 30), Palette::guide.lighter(125),
                    2.5);
    }
    Draw::badge(p, QPointF(area.right() - 70, area.top() + 60), 15, true);
    Draw::plate(p, QPointF(area.left() + 80, area.top() + 60), QStringLiteral("let them drop"), 13, Qt::white,
                Palette::guide);
}

void sitBack(QPainter& p, const QRectF& area, const QStringList&)
{
    Workstation w(area);
    w.backTilt = 8;
    // These changes come after the constructor has placed the desk and the screen, so the body
    // settles back while the furniture stays where typing had put it.
    w.figure.torso = 94;
    w.figure.head = 88;
    w.figure.nearArm = {-80, 6, 2};
    w.figure.farArm = {-82, 8, 3};
    w.paint(p, area);
    // The backrest meets the curve of the lower back.
    const QPointF lower = w.stage.at(w.chairX - 21, w.seatTop + 18);
    p.save();
    // The gradient has the same radius as the ellipse that it fills, so the glow reaches zero
    // right at the rim and shows no edge.
    QRadialGradient glow(lower, 26);
    glow.setColorAt(0, QColor(0xE0, 0x7A, 0x2E, 140));
    glow.setColorAt(1, QColor(0xE0, 0x7A, 0x2E, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(lower, 26, 26);
    p.restore();
    Draw::arrow(p, lower + QPointF(-56, 0), lower + QPointF(-14, 0), Palette::guide, 3.5);
    Draw::badge(p, w.stage.at(w.screenX + 30, w.screenTop - 10), 14, true);
}

// The desk from above: the mouse right beside the keyboard, not out at the
// far corner.
void mouse(QPainter& p, const QRectF& area, const QStringList&)
{
    p.fillRect(area, Palette::floorFar);
    // The desk's lower edge ends 42 pixels below the area, so its rounded corners there are out of
    // the picture and it seems to continue toward the viewer.
    const QRectF desk(area.left() + 16, area.top() + 12, area.width() - 32, area.height() + 30);
    p.save();
    p.setPen(QPen(Palette::woodLine, 2));
    QLinearGradient grain(desk.topLeft(), desk.bottomLeft());
    grain.setColorAt(0, Palette::woodTop);
    grain.setColorAt(1, Palette::wood);
    p.setBrush(grain);
    p.drawRoundedRect(desk, 10, 10);
    // The monitor's foot at the back.
    p.setPen(QPen(Palette::shoeLine, 1.5));
    p.setBrush(Palette::screen);
    p.drawRoundedRect(QRectF(desk.center().x() - 110, desk.top() + 10, 220, 16), 5, 5);
    p.drawRoundedRect(QRectF(desk.center().x() - 30, desk.top() + 26, 60, 26), 8, 8);
    // The keyboard with its keys.
    const QRectF board(desk.center().x() - 120, desk.top() + 84, 190, 64);
    p.setPen(QPen(Palette::keysLine, 2));
    p.setBrush(Palette::keys);
    p.drawRoundedRect(board, 6, 6);
    p.setBrush(Qt::white);
    p.setPen(QPen(Palette::keysLine, 1));
    for (int row = 0; row < 4; ++row) {
        for (int k = 0; k < 12; ++k) {
            const QRectF key(board.left() + 8 + k * 14.6, board.top() + 8 + row * 12.5, 12, 10);
            // Leaves out columns 3 to 8 of the last row. The long key drawn afterwards fills that
            // gap: six steps of 14.6 less one space of 2.6 make 85 pixels.
            if (row == 3 && k > 2 && k < 9)
                continue;
            p.drawRoundedRect(key, 2, 2);
        }
    }
    p.drawRoundedRect(QRectF(board.left() + 8 + 3 * 14.6, board.top() + 8 + 3 * 12.5, 6 * 14.6 - 2.6, 10), 2,
                      2);
    p.restore();
    // Draws either the real mouse or, as a ghost, a dashed and see-through one for the place to
    // avoid.
    auto mouseShape = [&p](QPointF c, bool ghost) {
        p.save();
        QPen pen(ghost ? Palette::softInk : Palette::keysLine.darker(130), 2);
        if (ghost)
            pen.setStyle(Qt::DashLine);
        p.setPen(pen);
        p.setBrush(ghost ? QColor(255, 255, 255, 70) : QColor(Qt::white));
        p.drawRoundedRect(QRectF(c.x() - 14, c.y() - 22, 28, 44), 14, 14);
        p.drawLine(c + QPointF(0, -22), c + QPointF(0, -6));
        p.restore();
    };
    // Taken from the keyboard's edge, so the mouse follows if the board moves. With half a width
    // of 14 it leaves 18 pixels between them.
    const QPointF nearMouse(board.right() + 32, board.center().y() + 4);
    const QPointF farMouse(desk.right() - 40, desk.top() + 60);
    mouseShape(farMouse, true);
    Draw::badge(p, farMouse + QPointF(20, -18), 10, false);
    Draw::arrow(p, farMouse + QPointF(-20, 14), nearMouse + QPointF(24, -20), Palette::guide, 3.5);
    // Painted after the arrow, whose end it would cover where they touch. The arms follow later
    // and lie on top of the mouse.
    mouseShape(nearMouse, false);
    // Both forearms come straight from the body: one hand on the keys, one
    // on the mouse.
    Draw::capsule(p, QPointF(board.center().x() - 70, area.bottom() + 30),
                  QPointF(board.center().x() - 40, board.bottom() - 14), 13, Palette::shirt,
                  Palette::shirtLine, 2);
    Draw::capsule(p, QPointF(board.center().x() - 40, board.bottom() - 14),
                  QPointF(board.center().x() - 36, board.bottom() - 36), 11, Palette::skin, Palette::skinLine,
                  2);
    // Both sleeves begin 30 pixels below the area, so that they enter the picture without a
    // visible end.
    Draw::capsule(p, QPointF(nearMouse.x() - 8, area.bottom() + 30),
                  QPointF(nearMouse.x(), nearMouse.y() + 30), 13, Palette::shirt, Palette::shirtLine, 2);
    Draw::capsule(p, QPointF(nearMouse.x(), nearMouse.y() + 30), QPointF(nearMouse.x(), nearMouse.y() + 4),
                  11, Palette::skin, Palette::skinLine, 2);
    Draw::badge(p, nearMouse + QPointF(36, 30), 14, true);
}

void move(QPainter& p, const QRectF& area, const QStringList& labels)
{
    Stage s;
    s.scale = 1.32;
    s.origin = QPointF(area.left() + 250, area.bottom() - 12);
    Draw::room(p, area, s.origin.y());
    Props::window(p, QRectF(area.left() + 30, area.top() + 26, 90, 110), false);
    Props::clock(p, QPointF(area.right() - 70, area.top() + 58), 32, 60);
    Draw::plate(p, QPointF(area.right() - 70, area.top() + 108),
                labels.value(0, QStringLiteral("every hour")), 12, Qt::white, Palette::guide);
    Props::plant(p, s, 110, 0, 40);
    // A figure walking: one leg ahead, the arms swinging.
    SideFigure f = SideFigure::standing(0);
    // The hip is set by hand to 85.5 units above the floor, about 113 pixels at this scale. It has
    // to fit the leg poses below, or the feet would float or sink.
    f.hip = QPointF(0, 4 + 40 + 41.5);
    f.nearLeg = {-66, -98, -4};
    f.farLeg = {-112, -125, -30};
    f.nearArm = {-68, -38, -40};
    f.farArm = {-114, -100, -96};
    f.torso = 91;
    f.head = 92;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 24));
    // The shadow lies on the floor line and comes before the figure, so the shoes cover it.
    p.drawEllipse(s.at(0, 0), s.px(34), s.px(4));
    p.restore();
    f.paint(p, s);
    // Movement lines behind the figure.
    for (int i = 0; i < 3; ++i) {
        // Going up, the lines start a little further back and get shorter: 26, 22 and 18 pixels.
        // They point left, since the figure walks to the right.
        const QPointF a = s.at(-34 - i * 2, 90 + i * 18);
        p.save();
        p.setPen(Draw::roundPen(Palette::guide, 3));
        p.drawLine(a, a + QPointF(-26 + i * 4, 0));
        p.restore();
    }
}

void water(QPainter& p, const QRectF& area, const QStringList&)
{
    Workstation w(area);
    // A reference, so the changes below reach the figure that w paints.
    SideFigure& f = w.figure;
    f.head = 98;
    f.torso = 91;
    // The glass tipped to the lips, held from below by the near hand.
    const double tilt = 28, height = 16;
    const QPointF head = f.headCentre();
    // The rim is placed from the head, the grip from the rim and the arm from the grip. The head
    // and torso are therefore set before this chain starts.
    const QPointF rim = head + QPointF(13, -5.5);
    const double a = qDegreesToRadians(tilt);
    // The axis of the glass in stage units with y up. At 28 degrees it is about (-0.47, 0.88), so
    // the top leans back toward the face.
    const QPointF glassUp(-std::sin(a), std::cos(a));
    // The hand holds the glass 62 percent of the way down, 9.9 of its 16 units, and 3 units over
    // to the far side.
    const QPointF grip = rim - glassUp * (height * 0.62) + QPointF(std::cos(a), std::sin(a)) * 3;
    f.reach(f.nearArm, grip - QPointF(2, 2));
    // Turns the hand along the glass, here to 90 + 28 = 118 degrees.
    f.nearArm.end = qRadiansToDegrees(std::atan2(glassUp.y(), glassUp.x()));
    // Holds w by reference, which is fine while w paints itself. A copy of w would still look at
    // the original.
    w.extra = [&w](QPainter& p) { Props::bottle(p, w.stage, w.deskFront + 50, w.deskHeight, 26); };
    w.paint(p, area);

    p.save();
    p.translate(w.at(rim));
    // A positive angle turns clockwise in Qt, so the minus sign makes the glass lean the same way
    // as glassUp.
    p.rotate(-tilt);
    Stage local;
    local.scale = w.stage.scale;
    // The painter's origin is now the rim. Moving the base down by the full height lets the glass
    // be drawn upright in the turned frame, with its rim ending up at that point.
    local.origin = QPointF(w.stage.px(4.4), w.stage.px(height));
    Props::glass(p, local, 0, 0, height);
    p.restore();
    // Fingers wrapped around the glass.
    const QPointF across(std::cos(a), std::sin(a));
    // Fractions of the height measured from the base. For 0.36 the finger lies 16 * 0.64 = 10.2
    // units down from the rim. The 4.4 across equals the glass's own offset, so the fingers are
    // centred on it, and they come last to lie in front.
    for (const double k : {0.36, 0.52}) {
        const QPointF c = rim - glassUp * (height * (1 - k)) + across * 4.4;
        Draw::capsule(p, w.at(c - across * 3.2), w.at(c + across * 3.4), w.stage.px(1.5), Palette::skin,
                      Palette::skinLine);
    }
    Props::waterDrop(p, w.stage.at(w.screenX + 28, w.screenTop + 8), 22);
    Draw::badge(p, w.stage.at(w.screenX + 32, w.screenTop - 24), 14, true);
}

void chairHeight(QPainter& p, const QRectF& area, const QStringList&)
{
    const Workstation w(area);
    w.paint(p, area);
    const SideFigure& f = w.figure;
    // Up and down beside the chair's column.
    const QPointF column = w.stage.at(w.chairX - 40, w.seatTop - 16);
    // One arrow goes up from column and the other starts 8 pixels lower and goes down, so the pair
    // reads as a range of adjustment.
    Draw::arrow(p, column, column + QPointF(0, -30), Palette::guide, 3.5);
    Draw::arrow(p, column + QPointF(0, 8), column + QPointF(0, 38), Palette::guide, 3.5);
    // The thighs level.
    const QPointF hip = w.at(f.hip + QPointF(-4, -9));
    const QPointF knee = w.at(f.knee(f.nearLeg) + QPointF(12, -9));
    Draw::dashed(p, hip, knee, Palette::guide, 2.5);
    Draw::plate(p, knee + QPointF(30, 0), QStringLiteral("level"), 12, Qt::white, Palette::guide);
    Draw::badge(p, w.stage.at(w.screenX + 30, w.screenTop - 10), 14, true);
}

void elbows(QPainter& p, const QRectF& area, const QStringList&)
{
    Workstation w(area, 2.3, 140);
    // Pushes the floor out of the picture, 72 pixels below the area, so that the larger scale
    // shows the upper body. floorY is set again right after, and as it is below the area just the
    // wall gets painted.
    w.stage.origin.ry() += 80;
    w.floorY = w.stage.origin.y();
    w.decor = false;
    // The upper arm points straight down and the forearm straight ahead, the right angle that the
    // label states.
    w.figure.nearArm = {-90, 0, 0};
    w.figure.farArm = {-91, 2, 1};
    // The desk is fitted to the new pose: its top 3 units under the wrist and its front 8 units
    // before it. The keyboard and the monitor's foot take their height from here when painted, so
    // this must come before paint.
    w.deskHeight = w.figure.wrist(w.figure.nearArm).y() - 3;
    w.deskFront = w.figure.wrist(w.figure.nearArm).x() - 8;
    w.paint(p, area);
    const SideFigure& f = w.figure;
    const QPointF elbow = w.at(f.elbow(f.nearArm));
    const QPointF shoulder = w.at(f.shoulder());
    const QPointF wrist = w.at(f.wrist(f.nearArm));
    // The sweep goes from the forearm up to the upper arm. The label is sent to -40 degrees, below
    // the forearm, since the middle of the angle would put it over the drawing.
    Draw::angleMark(p, elbow, screenAngle(elbow, wrist), screenAngle(elbow, shoulder), 26,
                    QStringLiteral("90°"), -40);
    Draw::dashed(p, shoulder + QPointF(-36, 0), elbow + QPointF(-36, 0), Palette::guide, 2);
    Draw::badge(p, w.stage.at(w.screenX + 26, w.screenTop - 8), 14, true);
}

// A monitor seen from the front showing large, easy letters.
void textSize(QPainter& p, const QRectF& area, const QStringList&)
{
    Draw::room(p, area, area.bottom() + 1);
    const QRectF top(area.left(), area.bottom() - 24, area.width(), 24);
    p.fillRect(top, Palette::wood);
    p.fillRect(QRectF(top.left(), top.top(), top.width(), 5), Palette::woodTop);
    const QRectF screen(area.center().x() - 120, area.top() + 22, 240, 150);
    p.save();
    p.setPen(QPen(Palette::shoeLine, 2));
    p.setBrush(Palette::screen);
    p.drawRoundedRect(QRectF(area.center().x() - 16, screen.bottom(), 32, 36), 4, 4);
    p.drawRoundedRect(QRectF(area.center().x() - 56, screen.bottom() + 32, 112, 10), 5, 5);
    p.drawRoundedRect(screen, 10, 10);
    // Leaves a frame of 10 pixels and a glass of 220 by 130, on which the sample text and lines
    // are placed.
    const QRectF glass = screen.adjusted(10, 10, -10, -10);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFB, 0xFC, 0xFD));
    p.drawRoundedRect(glass, 4, 4);
    p.setFont(Draw::font(52, true));
    p.setPen(Palette::ink);
    p.drawText(QRectF(glass.left() + 14, glass.top() + 6, 120, 66), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Aa"));
    p.setPen(Draw::roundPen(Palette::softInk.lighter(150), 9));
    for (int i = 0; i < 3; ++i) {
        // The lines sit 84, 102 and 120 pixels down the glass. With a 9-pixel pen the last one
        // ends at 124.5, just inside. Each is 34 shorter than the one above, like the end of a
        // paragraph.
        const double y = glass.top() + 84 + i * 18;
        p.drawLine(QPointF(glass.left() + 18, y), QPointF(glass.right() - 24 - i * 34, y));
    }
    p.restore();
    // A magnifier with a plus beside the screen.
    const QPointF lens(screen.right() + 58, screen.top() + 52);
    p.save();
    p.setPen(Draw::roundPen(Palette::ink, 9));
    // The handle goes first, so that the rim of the lens covers the end where they join.
    p.drawLine(lens + QPointF(20, 20), lens + QPointF(44, 44));
    p.setPen(QPen(Palette::ink, 5));
    p.setBrush(QColor(255, 255, 255, 210));
    p.drawEllipse(lens, 28, 28);
    p.setPen(Draw::roundPen(Palette::guide, 6));
    p.drawLine(lens + QPointF(-12, 0), lens + QPointF(12, 0));
    p.drawLine(lens + QPointF(0, -12), lens + QPointF(0, 12));
    p.restore();
    // Small letters growing into large ones.
    p.save();
    const QPointF left(screen.left() - 66, screen.top() + 70);
    p.setPen(Palette::softInk);
    // The sample here has 15 pixels against 52 on the screen, and the arrow leads from the small
    // one to the large one.
    p.setFont(Draw::font(15, true));
    p.drawText(left + QPointF(-34, 2), QStringLiteral("Aa"));
    p.restore();
    Draw::arrow(p, left + QPointF(-8, -4), left + QPointF(40, -4), Palette::guide, 3);
    Draw::badge(p, QPointF(screen.right() + 58, screen.bottom() - 6), 14, true);
}

const std::map<QByteArray, Drawing>& drawings()
{
    // Built at the first call and kept until the program ends, so it does not depend on the
    // start-up order of other files. A new hint needs its function and one line here, as the three
    // functions below read nothing else.
    static const std::map<QByteArray, Drawing> table{
        {"eye-level", eyeLevel},
        {"arm-length", armLength},
        {"20-20-20", twentyRule},
        {"wrists", wrists},
        {"feet", feet},
        {"blink", blink},
        {"light", light},
        {"shoulders", shoulders},
        {"sit-back", sitBack},
        {"mouse", mouse},
        {"move", move},
        {"water", water},
        {"chair-height", chairHeight},
        {"elbows", elbows},
        {"text-size", textSize},
    };
    return table;
}

} // namespace

QByteArrayList HintDrawingIds()
{
    QByteArrayList ids;
    // The map is sorted by the bytes of the id, not by the order written above: "20-20-20" comes
    // first and "wrists" last.
    for (const auto& entry : drawings())
        ids.append(entry.first);
    return ids;
}

bool HasHintDrawing(const QByteArray& id)
{
    return drawings().count(id) > 0;
}

bool PaintHintDrawing(QPainter& painter, const QByteArray& id, const QRectF& area, const QStringList& labels)
{
    // The table is const, so find() is used; operator[] would have to insert missing ids. An
    // unknown id returns false before anything is painted.
    const auto found = drawings().find(id);
    if (found == drawings().end())
        return false;
    // The labels go to every drawing, but only twentyRule and move read them; the others have
    // fixed texts or none.
    found->second(painter, area, labels);
    return true;
}
