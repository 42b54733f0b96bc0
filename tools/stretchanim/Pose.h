#pragma once

#include <QByteArray>
#include <QList>

#include <array>
#include <optional>

// The joints of the figure that a stretch description moves. Angles are in
// degrees, distances in body units (the figure stands about 170 units tall).
//
// Limb segments are aimed by two angles in the frame of the body part they
// hang from (upper torso for arms, pelvis for legs): "up" is the elevation
// from straight down (0 hangs, 90 is level, 180 points straight up) and
// "dir" the heading of that elevation (0 outward to the figure's own side,
// 90 forward, 180 across the body, -90 backward). Both sides use the same
// numbers for mirror-image poses.
enum class Joint : int
{
    HipsX,        // sideways shift of the pelvis, + toward the figure's left
    HipsY,        // lift of the pelvis (seated figures only)
    SpineBend,    // + leans forward
    SpineSide,    // + bends toward the figure's left
    SpineTwist,   // + turns the chest toward the figure's left
    ShouldersUp,  // shrug, body units
    ShouldersFwd, // shoulders drawn forward (+) or back (-), body units
    HeadTilt,     // + brings the left ear toward the left shoulder
    HeadNod,      // + chin down
    HeadTurn,     // + looks toward the figure's left
    HeadTuck,     // chin glided straight back, body units
    EyesX,        // -1..1, + toward the figure's left
    EyesY,        // -1..1, + up
    EyesShut,     // 0 open .. 1 closed
    ArmLUp,
    ArmLDir,
    ForeLUp,
    ForeLDir,
    HandLUp,
    HandLDir,
    FingersL, // -1 fist .. 0 relaxed .. 1 spread wide
    ArmRUp,
    ArmRDir,
    ForeRUp,
    ForeRDir,
    HandRUp,
    HandRDir,
    FingersR,
    ThighLUp,
    ThighLDir,
    ShinLUp,
    ShinLDir,
    FootLUp,
    FootLDir,
    ThighRUp,
    ThighRDir,
    ShinRUp,
    ShinRDir,
    FootRUp,
    FootRDir,
    Count
};

constexpr int kJointCount = static_cast<int>(Joint::Count);

struct Pose
{
    std::array<double, kJointCount> values{};

    double operator[](Joint j) const { return values[static_cast<std::size_t>(j)]; }
    double& operator[](Joint j) { return values[static_cast<std::size_t>(j)]; }
    bool operator==(const Pose&) const = default;
};

// The name a description uses for a joint, such as "arm.L.up" or "head.tilt".
QByteArray JointName(Joint joint);
// The joints a description name stands for: one joint, or both sides when
// the side is left out ("arm.up" sets "arm.L.up" and "arm.R.up").
std::optional<std::array<std::optional<Joint>, 2>> JointsByName(const QByteArray& name);

// The relaxed pose a movement starts from: sitting upright with hands on the
// thighs, or standing with the arms hanging.
Pose RestPose(bool standing);

// The largest difference of any joint between two poses, angles and units alike.
double PoseDistance(const Pose& a, const Pose& b);
