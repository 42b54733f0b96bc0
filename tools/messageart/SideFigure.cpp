/*
 * Turns a pose, held as a hip position and a direction for each body part, into joint positions
 * and then into painted shapes. Each joint is computed from the one before it, outward from the
 * hip, so moving the hip or turning the torso carries the arms and head along. The seated and
 * standing factories fill in a pose, reach bends an arm toward a point, and the paint methods only
 * read the result. Joints are worked out afresh on each call, so a pose may be changed between
 * calls.
 */
#include "SideFigure.h"

#include "Palette.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// Body measures in units, as the stretch figure has them.
constexpr double kSpine = 48;
constexpr double kNeck = 7;
constexpr double kHeadRadius = 11.5;
constexpr double kUpperArm = 27;
constexpr double kForearm = 25;
constexpr double kHand = 8;
constexpr double kThigh = 43;
constexpr double kShin = 42;
constexpr double kFoot = 14;

QPointF along(QPointF from, double degrees, double length)
{
    const double a = qDegreesToRadians(degrees);
    return from + QPointF(std::cos(a), std::sin(a)) * length;
}

QColor farShade(const QColor& c)
{
    return c.darker(115);
}

} // namespace

QPointF SideFigure::neckBase() const
{
    return along(hip, torso, kSpine);
}

QPointF SideFigure::headCentre() const
{
    // This comes to 16.2 units from the neck base, less than neck plus radius (18.5), so the head
    // circle overlaps the top of the neck.
    return along(neckBase(), head, kNeck + kHeadRadius * 0.8);
}

QPointF SideFigure::eye() const
{
    // With the head upright at 90 the eye lies at 12 degrees, in front of the head's centre and
    // slightly above it, and it turns with the head.
    return along(headCentre(), head - 78, kHeadRadius * 0.72);
}

QPointF SideFigure::shoulder() const
{
    return along(hip, torso, kSpine - 5);
}

QPointF SideFigure::elbow(const Limb& arm) const
{
    return along(shoulder(), arm.upper, kUpperArm);
}

QPointF SideFigure::wrist(const Limb& arm) const
{
    return along(elbow(arm), arm.lower, kForearm);
}

QPointF SideFigure::fingerTips(const Limb& arm) const
{
    return along(wrist(arm), arm.end, kHand);
}

QPointF SideFigure::knee(const Limb& leg) const
{
    return along(hip, leg.upper, kThigh);
}

QPointF SideFigure::ankle(const Limb& leg) const
{
    return along(knee(leg), leg.lower, kShin);
}

QPointF SideFigure::toes(const Limb& leg) const
{
    return along(ankle(leg), leg.end, kFoot);
}

void SideFigure::reach(Limb& arm, QPointF target) const
{
    // The shoulder depends on hip and torso, so pose those before calling; changing them later
    // moves the wrist off the target. The hand direction in arm.end stays as it was.
    const QPointF s = shoulder();
    const QPointF d = target - s;
    // Kept just short of the full 52 units of arm, and at least 1 so the division below is defined
    // when the target lies on the shoulder.
    const double distance = std::clamp(std::hypot(d.x(), d.y()), 1.0, kUpperArm + kForearm - 0.01);
    const double toward = qRadiansToDegrees(std::atan2(d.y(), d.x()));
    // The law of cosines gives the angle between the upper arm and the line
    // to the target.
    const double cosine =
        (kUpperArm * kUpperArm + distance * distance - kForearm * kForearm) / (2 * kUpperArm * distance);
    // For a target 40 units straight ahead the cosine is 1704 / 2160, about 0.79, and the upper
    // arm swings 38 degrees below the line. Closer than 2 units no triangle exists and the cosine
    // exceeds 1; the clamp then keeps acos from returning NaN.
    const double spread = qRadiansToDegrees(std::acos(std::clamp(cosine, -1.0, 1.0)));
    arm.upper = toward - spread;
    const QPointF e = along(s, arm.upper, kUpperArm);
    // Aimed from the elbow at the unclamped target, about 42 degrees upward in that example, so an
    // arm that is too short still points at it.
    arm.lower = qRadiansToDegrees(std::atan2(target.y() - e.y(), target.x() - e.x()));
}

SideFigure SideFigure::seated(double x, double seatTop)
{
    SideFigure f;
    f.hip = QPointF(x, seatTop + 7);
    // The shins hang straight down to feet on the floor: a low seat lifts
    // the knees, a high one lets the thighs slope down.
    const double drop = f.hip.y() - 4;
    // Ankles 4 units above the floor need knees at 46. A seat at 39 puts the hip at 46 and the
    // thighs level; a seat at 30 puts it at 37 and raises them by asin(9 / 43), about 12 degrees.
    // The clamp leaves the thighs vertical when the seat is too high for the feet to reach down.
    const double thigh = qRadiansToDegrees(std::asin(std::clamp((kShin - drop) / kThigh, -1.0, 1.0)));
    f.nearLeg = {thigh, -90, 0};
    f.farLeg = {thigh, -90, 0};
    return f;
}

SideFigure SideFigure::standing(double x)
{
    SideFigure f;
    f.hip = QPointF(x, 4 + kShin + kThigh);
    f.nearLeg = {-90, -90, 0};
    f.farLeg = {-90, -90, 0};
    f.nearArm = {-92, -85, -88};
    f.farArm = {-92, -85, -88};
    return f;
}

void SideFigure::paintFarSide(QPainter& p, const Stage& s) const
{
    const double line = 1.2;
    // Far leg and arm, a shade darker.
    Draw::capsule(p, s.at(hip.x(), hip.y()), s.at(knee(farLeg).x(), knee(farLeg).y()), s.px(7),
                  farShade(Palette::trousers), farShade(Palette::trousersLine), line);
    Draw::capsule(p, s.at(knee(farLeg).x(), knee(farLeg).y()), s.at(ankle(farLeg).x(), ankle(farLeg).y()),
                  s.px(5.6), farShade(Palette::trousers), farShade(Palette::trousersLine), line);
    // The shoe starts 3 units behind the ankle, opposite to the toes, so a heel shows behind the
    // shin.
    const QPointF heel = along(ankle(farLeg), farLeg.end + 180, 3);
    Draw::capsule(p, s.at(heel.x(), heel.y()), s.at(toes(farLeg).x(), toes(farLeg).y()), s.px(3.6),
                  farShade(Palette::shoe), Palette::shoeLine, line);
    Draw::capsule(p, s.at(shoulder().x(), shoulder().y()), s.at(elbow(farArm).x(), elbow(farArm).y()),
                  s.px(4.8), farShade(Palette::shirt), farShade(Palette::shirtLine), line);
    Draw::capsule(p, s.at(elbow(farArm).x(), elbow(farArm).y()), s.at(wrist(farArm).x(), wrist(farArm).y()),
                  s.px(4.2), farShade(Palette::shirt), farShade(Palette::shirtLine), line);
    Draw::capsule(p, s.at(wrist(farArm).x(), wrist(farArm).y()),
                  s.at(fingerTips(farArm).x(), fingerTips(farArm).y()), s.px(3.3), farShade(Palette::skin),
                  Palette::skinLine, line);
}

void SideFigure::paintNearSide(QPainter& p, const Stage& s) const
{
    const double line = 1.2;
    auto at = [&s](QPointF u) { return s.at(u.x(), u.y()); };

    // Trunk: hips in trousers, a rounded shirt up to the shoulders.
    Draw::capsule(p, at(along(hip, torso + 180, 2)), at(along(hip, torso, 10)), s.px(11), Palette::trousers,
                  Palette::trousersLine, line);
    Draw::capsule(p, at(along(hip, torso, 9)), at(along(hip, torso, kSpine - 8)), s.px(12.5), Palette::shirt,
                  Palette::shirtLine, line);
    // Neck and head.
    Draw::capsule(p, at(neckBase()), at(along(neckBase(), head, kNeck + 2)), s.px(4.4), Palette::skin,
                  Palette::skinLine, line);
    const QPointF c = at(headCentre());
    const double r = s.px(kHeadRadius);
    // One-unit steps mapped through the stage and normalised give the head's forward and up
    // directions in pixels. The face offsets below are multiples of r along them, so the features
    // follow a tilted head.
    const QPointF forward = at(along(headCentre(), head - 90, 1)) - c;
    const QPointF up = at(along(headCentre(), head, 1)) - c;
    const QPointF f = forward / std::hypot(forward.x(), forward.y());
    const QPointF u = up / std::hypot(up.x(), up.y());
    p.save();
    p.setPen(QPen(Palette::hair.darker(130), line));
    p.setBrush(Palette::hair);
    p.drawEllipse(c, r, r);
    QPainterPath clip;
    // The skin ellipse reaches 1.28 r forward, beyond the head, so it is clipped inside the hair
    // outline; hair stays visible at the back and top.
    clip.addEllipse(c, r - line / 2, r - line / 2);
    p.setClipPath(clip);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::skin);
    p.drawEllipse(c + (f * 0.42 - u * 0.16) * r, 0.86 * r, 0.84 * r);
    // The nose is centred on the edge of the head, where the clip would cut it.
    p.setClipping(false);
    // Ear, nose, eye, brow and a smile.
    p.setPen(QPen(Palette::skinLine, line));
    p.drawEllipse(c - f * 0.05 * r - u * 0.08 * r, 0.17 * r, 0.23 * r);
    p.drawEllipse(c + f * 1.0 * r - u * 0.1 * r, 0.15 * r, 0.15 * r);
    const QPointF e = at(eye());
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::pupil);
    p.drawEllipse(e, 0.09 * r, 0.11 * r);
    p.setPen(Draw::roundPen(Palette::hair, std::max(1.0, 0.06 * r)));
    p.setBrush(Qt::NoBrush);
    p.drawLine(e + u * 0.22 * r - f * 0.1 * r, e + u * 0.25 * r + f * 0.12 * r);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::cheek);
    p.drawEllipse(e - u * 0.3 * r - f * 0.05 * r, 0.13 * r, 0.09 * r);
    QPainterPath smile;
    const QPointF m = c + f * 0.78 * r - u * 0.5 * r;
    smile.moveTo(m - f * 0.12 * r + u * 0.04 * r);
    smile.quadTo(m - u * 0.07 * r, m + f * 0.1 * r + u * 0.05 * r);
    p.setPen(Draw::roundPen(Palette::skinLine.darker(115), std::max(1.0, 0.06 * r)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(smile);
    p.restore();

    // Near leg, then the near arm over everything.
    Draw::capsule(p, at(hip), at(knee(nearLeg)), s.px(7), Palette::trousers, Palette::trousersLine, line);
    Draw::capsule(p, at(knee(nearLeg)), at(ankle(nearLeg)), s.px(5.6), Palette::trousers,
                  Palette::trousersLine, line);
    Draw::capsule(p, at(along(ankle(nearLeg), nearLeg.end + 180, 3)), at(toes(nearLeg)), s.px(3.6),
                  Palette::shoe, Palette::shoeLine, line);
    Draw::capsule(p, at(shoulder()), at(elbow(nearArm)), s.px(4.8), Palette::shirt, Palette::shirtLine, line);
    Draw::capsule(p, at(elbow(nearArm)), at(wrist(nearArm)), s.px(4.2), Palette::shirt, Palette::shirtLine,
                  line);
    Draw::capsule(p, at(wrist(nearArm)), at(fingerTips(nearArm)), s.px(3.3), Palette::skin, Palette::skinLine,
                  line);
}

void SideFigure::paint(QPainter& p, const Stage& stage) const
{
    // The far limbs go first so that the trunk and near limbs cover them.
    paintFarSide(p, stage);
    paintNearSide(p, stage);
}
