#pragma once

#include "Drawing.h"

#include <QPointF>

class QPainter;

// The friendly person of the stretch clips, seen from the side and facing
// right, posed by the direction of each body part. Directions are degrees
// counted counter-clockwise from straight ahead (0 ahead, 90 up, -90 down);
// lengths are the body units of a Stage.
struct SideFigure
{
    struct Limb
    {
        double upper; // thigh or upper arm
        double lower; // shin or forearm
        double end;   // foot or hand
    };

    QPointF hip{0, 46}; // the hip joint, in units
    double torso = 90;  // the line from the hips to the base of the neck
    double head = 90;   // the line from the base of the neck through the head
    Limb nearArm{-80, 8, 4};
    Limb farArm{-80, 8, 4};
    Limb nearLeg{0, -90, 0};
    Limb farLeg{0, -90, 0};

    // Joint positions in units.
    QPointF neckBase() const;
    QPointF headCentre() const;
    QPointF eye() const;
    QPointF shoulder() const;
    QPointF elbow(const Limb& arm) const;
    QPointF wrist(const Limb& arm) const;
    QPointF fingerTips(const Limb& arm) const;
    QPointF knee(const Limb& leg) const;
    QPointF ankle(const Limb& leg) const;
    QPointF toes(const Limb& leg) const;

    // Bends the arm so its wrist reaches the target (units), the elbow
    // below the line from the shoulder; a target out of reach is pointed at.
    void reach(Limb& arm, QPointF target) const;

    // A seated person whose thighs rest on a seat of that height, the feet
    // flat on the floor when the seat suits them.
    static SideFigure seated(double x, double seatTop);
    static SideFigure standing(double x);

    void paint(QPainter& p, const Stage& stage) const;
    // The far arm and leg only, for scenes that put furniture between them
    // and the rest of the body.
    void paintFarSide(QPainter& p, const Stage& stage) const;
    void paintNearSide(QPainter& p, const Stage& stage) const;
};
