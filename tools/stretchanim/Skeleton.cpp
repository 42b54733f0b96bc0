/*
 * Turns the joint values of a pose into world positions by walking outward from the pelvis: spine,
 * head, then arms and legs. The figure is first built with its pelvis at height 0 and afterwards
 * moved vertically as a whole. A standing figure gets its height from its own lowest foot, a
 * seated one from the rest pose, so the seat stays put whatever the legs do.
 */
#include "Skeleton.h"

#include <QMatrix4x4>
#include <QtMath>

#include <algorithm>

namespace {

// The mapped unit vectors are the child's axes in the parent's coordinates; apply turns them into
// world axes. Chained calls therefore add each turn on top of the parent's.
Frame rotated(const Frame& parent, const QMatrix4x4& local)
{
    // local maps the parent's axes; express the result in world terms.
    auto apply = [&](const QVector3D& v) { return parent.x * v.x() + parent.y * v.y() + parent.z * v.z(); };
    return {apply(local.map(QVector3D(1, 0, 0))), apply(local.map(QVector3D(0, 1, 0))),
            apply(local.map(QVector3D(0, 0, 1)))};
}

// Turns a direction or offset only; the caller adds the point it starts from.
QVector3D inFrame(const Frame& frame, const QVector3D& v)
{
    return frame.x * v.x() + frame.y * v.y() + frame.z * v.z();
}

// Bending forward (+) turns the frame about its x axis toward +z, bending
// sideways (+) about z toward +x, twisting (+) about y toward +x.
QMatrix4x4 spineTurn(double bend, double side, double twist)
{
    // Each rotate call multiplies on the right, so a vector is bent first, then leaned sideways,
    // then twisted. Side is negated because a positive turn about z would carry y toward -x.
    QMatrix4x4 m;
    m.rotate(static_cast<float>(twist), 0, 1, 0);
    m.rotate(static_cast<float>(-side), 0, 0, 1);
    m.rotate(static_cast<float>(bend), 1, 0, 0);
    return m;
}

// The direction of a limb segment from its two angles; side is +1 for the
// figure's left and -1 for its right.
QVector3D aim(const Frame& frame, double up, double dir, float side)
{
    // The result has length 1, so callers scale it by the segment length. With up 90, dir 0 gives
    // (side, 0, 0) and dir 90 gives (0, 0, 1); side flips only x, which mirrors the limb.
    const double u = qDegreesToRadians(up);
    const double d = qDegreesToRadians(dir);
    const QVector3D horizontal(static_cast<float>(side * std::cos(d)), 0, static_cast<float>(std::sin(d)));
    const QVector3D local = QVector3D(0, static_cast<float>(-std::cos(u)), 0) + horizontal * std::sin(u);
    return inFrame(frame, local);
}

// Offsets follow the enum order: 0 and 1 aim the first segment, 2 and 3 the second, 4 and 5 the
// third. Offset 6 is the fingers and fits arms only; from a leg it would run past that leg's
// joints.
double value(const Pose& pose, Joint first, int offset)
{
    return pose.values[static_cast<std::size_t>(static_cast<int>(first) + offset)];
}

// The figure with its pelvis at the origin.
Skeleton buildAtOrigin(const Pose& pose)
{
    using namespace Body;
    Skeleton s;
    s.pelvis = QVector3D(static_cast<float>(pose[Joint::HipsX]), 0, 0);
    s.pelvisFrame = Frame{};

    // The same half turn is applied at the waist and again at the chest, which curves the back: a
    // bend of 40 alone leans the lower spine 20 and the upper spine 40.
    const QMatrix4x4 half =
        spineTurn(pose[Joint::SpineBend] / 2, pose[Joint::SpineSide] / 2, pose[Joint::SpineTwist] / 2);
    s.waistFrame = rotated(s.pelvisFrame, half);
    s.waist = s.pelvis + s.waistFrame.y * kLowerSpine;
    s.chestFrame = rotated(s.waistFrame, half);
    s.chest = s.waist + s.chestFrame.y * kUpperSpine;

    QMatrix4x4 head;
    head.rotate(static_cast<float>(pose[Joint::HeadTurn]), 0, 1, 0);
    head.rotate(static_cast<float>(pose[Joint::HeadNod]), 1, 0, 0);
    head.rotate(static_cast<float>(-pose[Joint::HeadTilt]), 0, 0, 1);
    s.headFrame = rotated(s.chestFrame, head);
    // The tuck slides the neck top back along the chest's own z axis, so the head shifts without
    // tilting.
    const QVector3D neckTop =
        s.chest + s.chestFrame.y * kNeck - s.chestFrame.z * static_cast<float>(pose[Joint::HeadTuck]);
    s.headCenter = neckTop + s.headFrame.y * (kHeadRadius * 0.8f);

    const float shrug = static_cast<float>(pose[Joint::ShouldersUp]);
    const float forward = static_cast<float>(pose[Joint::ShouldersFwd]);
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? 1.0f : -1.0f;
        const Joint arm = i == 0 ? Joint::ArmLUp : Joint::ArmRUp;
        Skeleton::Limb& a = s.arms[static_cast<std::size_t>(i)];
        a.root =
            s.chest + inFrame(s.chestFrame, QVector3D(side * kShoulderHalf, -kShoulderDrop + shrug, forward));
        // Every arm segment is aimed in the chest frame, not in that of the segment before.
        // Raising the upper arm carries the forearm along but leaves its direction alone.
        a.joint = a.root + aim(s.chestFrame, value(pose, arm, 0), value(pose, arm, 1), side) * kUpperArm;
        a.end = a.joint + aim(s.chestFrame, value(pose, arm, 2), value(pose, arm, 3), side) * kForearm;
        a.tip = a.end + aim(s.chestFrame, value(pose, arm, 4), value(pose, arm, 5), side) * kHand;
        s.fingers[static_cast<std::size_t>(i)] = value(pose, arm, 6);

        const Joint leg = i == 0 ? Joint::ThighLUp : Joint::ThighRUp;
        Skeleton::Limb& l = s.legs[static_cast<std::size_t>(i)];
        // Legs hang from the pelvis frame, which is never turned, so bending the spine does not
        // move them.
        l.root = s.pelvis + QVector3D(side * kHipHalf, -kHipDrop, 0);
        l.joint = l.root + aim(s.pelvisFrame, value(pose, leg, 0), value(pose, leg, 1), side) * kThigh;
        l.end = l.joint + aim(s.pelvisFrame, value(pose, leg, 2), value(pose, leg, 3), side) * kShin;
        l.tip = l.end + aim(s.pelvisFrame, value(pose, leg, 4), value(pose, leg, 5), side) * kFoot;
    }
    s.eyesX = pose[Joint::EyesX];
    s.eyesY = pose[Joint::EyesY];
    s.eyesShut = std::clamp(pose[Joint::EyesShut], 0.0, 1.0);
    return s;
}

float lowestSole(const Skeleton& s)
{
    // Ankles count as well as toes, since either can be the lower end of a foot.
    float lowest = s.legs[0].end.y();
    for (const Skeleton::Limb& leg : s.legs)
        lowest = std::min({lowest, leg.end.y(), leg.tip.y()});
    return lowest - Body::kSole;
}

void lift(Skeleton& s, float dy)
{
    // Frames hold directions and need no shift. A new position in Skeleton has to be added to
    // these loops or it stays behind.
    const QVector3D d(0, dy, 0);
    for (QVector3D* p : {&s.pelvis, &s.waist, &s.chest, &s.headCenter})
        *p += d;
    for (auto* limbs : {&s.arms, &s.legs}) {
        for (Skeleton::Limb& l : *limbs) {
            for (QVector3D* p : {&l.root, &l.joint, &l.end, &l.tip})
                *p += d;
        }
    }
}

// Pelvis height of the seated figure at rest, with its soles on the floor.
float seatedPelvisHeight()
{
    // At rest the ankle lies 3 + 43 * cos 88 + 42 * cos 4, about 46.4, below the pelvis; with the
    // sole of 3.5 that puts the pelvis at about 49.9.
    return -lowestSole(buildAtOrigin(RestPose(false)));
}

} // namespace

float SeatTop()
{
    // About 49.9 - 3 - 7 = 39.9, the same for every pose.
    return seatedPelvisHeight() - Body::kHipDrop - 7.0f;
}

Skeleton BuildSkeleton(const Pose& pose, bool standing)
{
    Skeleton s = buildAtOrigin(pose);
    // HipsY has no effect here: the height comes from the feet alone, so lifting one leg leaves
    // the figure resting on the other.
    if (standing)
        lift(s, -lowestSole(s));
    else
        lift(s, seatedPelvisHeight() + static_cast<float>(pose[Joint::HipsY]));
    return s;
}
