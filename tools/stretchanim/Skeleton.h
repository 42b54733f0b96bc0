#pragma once

#include "Pose.h"

#include <QVector3D>

#include <array>

// Body measures in body units.
namespace Body {
constexpr float kHipHalf = 8.5f;
constexpr float kHipDrop = 3.0f;
constexpr float kLowerSpine = 22.0f;
constexpr float kUpperSpine = 26.0f;
constexpr float kShoulderHalf = 16.5f;
constexpr float kShoulderDrop = 4.0f;
constexpr float kNeck = 7.0f;
constexpr float kHeadRadius = 11.5f;
constexpr float kUpperArm = 27.0f;
constexpr float kForearm = 25.0f;
constexpr float kHand = 9.0f;
constexpr float kThigh = 43.0f;
constexpr float kShin = 42.0f;
constexpr float kFoot = 15.0f;
constexpr float kSole = 3.5f; // half the thickness of a shoe
} // namespace Body

// An orthonormal frame: the axes of a body part in world coordinates
// (x toward the figure's left, y up, z forward).
struct Frame
{
    QVector3D x{1, 0, 0};
    QVector3D y{0, 1, 0};
    QVector3D z{0, 0, 1};
};

// Where every joint of the figure is in the world for one pose. The floor
// is at y = 0; the figure faces +z.
struct Skeleton
{
    struct Limb
    {
        QVector3D root;  // shoulder or hip
        QVector3D joint; // elbow or knee
        QVector3D end;   // wrist or ankle
        QVector3D tip;   // finger tips or toes
    };

    QVector3D pelvis;
    QVector3D waist;
    QVector3D chest; // base of the neck
    QVector3D headCenter;
    Frame pelvisFrame;
    Frame waistFrame;
    Frame chestFrame;
    Frame headFrame;
    std::array<Limb, 2> arms; // [0] left, [1] right
    std::array<Limb, 2> legs;
    std::array<double, 2> fingers{};
    double eyesX = 0;
    double eyesY = 0;
    double eyesShut = 0;
};

// The figure in a pose. A standing figure is lifted so that its lowest
// foot rests on the floor; a seated one sits at the height of the chair
// seat (seatTop), its feet on the floor when at rest.
Skeleton BuildSkeleton(const Pose& pose, bool standing);
// Height of the top of the chair seat that a seated figure sits on.
float SeatTop();
