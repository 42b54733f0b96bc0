/*
 * Ties the joint names of a description to slots in a pose's value array, supplies the two
 * starting poses and measures how far two poses lie apart. The name table, the Joint enum and
 * Pose::values share one index order, and casts between int and Joint carry it from one to the
 * other.
 */
#include "Pose.h"

#include <algorithm>
#include <cmath>

namespace {

// Entry i names the joint with enum value i, so the two lists must change together. A missing
// entry still compiles and leaves a null pointer at the end.
constexpr std::array<const char*, kJointCount> kNames = {
    "hips.x",      "hips.y",      "spine.bend", "spine.side", "spine.twist", "shoulders.up", "shoulders.fwd",
    "head.tilt",   "head.nod",    "head.turn",  "head.tuck",  "eyes.x",      "eyes.y",       "eyes.shut",
    "arm.L.up",    "arm.L.dir",   "fore.L.up",  "fore.L.dir", "hand.L.up",   "hand.L.dir",   "fingers.L",
    "arm.R.up",    "arm.R.dir",   "fore.R.up",  "fore.R.dir", "hand.R.up",   "hand.R.dir",   "fingers.R",
    "thigh.L.up",  "thigh.L.dir", "shin.L.up",  "shin.L.dir", "foot.L.up",   "foot.L.dir",   "thigh.R.up",
    "thigh.R.dir", "shin.R.up",   "shin.R.dir", "foot.R.up",  "foot.R.dir",
};

std::optional<Joint> jointByExactName(const QByteArray& name)
{
    for (int i = 0; i < kJointCount; ++i) {
        if (name == kNames[static_cast<std::size_t>(i)])
            return static_cast<Joint>(i);
    }
    return std::nullopt;
}

// Eyes and fingers move on a -1..1 scale; weighted so that their full travel
// counts like a sizeable turn of a joint.
double jointWeight(int index)
{
    // Eyes going from -1 to 1 count 2 * 45 = 90, and shutting them counts 45. Shifts in body units
    // count one for one with degrees.
    const auto j = static_cast<Joint>(index);
    if (j == Joint::EyesX || j == Joint::EyesY || j == Joint::EyesShut || j == Joint::FingersL ||
        j == Joint::FingersR)
        return 45.0;
    return 1.0;
}

} // namespace

QByteArray JointName(Joint joint)
{
    return kNames[static_cast<std::size_t>(joint)];
}

std::optional<std::array<std::optional<Joint>, 2>> JointsByName(const QByteArray& name)
{
    // Exact names go first, so "head.tilt" is found before a side is tried. The empty second slot
    // tells the caller that only one joint is meant.
    if (const auto exact = jointByExactName(name))
        return std::array<std::optional<Joint>, 2>{exact, std::nullopt};
    const QList<QByteArray> parts = name.split('.');
    if (parts.size() > 2)
        return std::nullopt;
    // The side goes after the first part: "arm.up" becomes "arm.L.up" and "arm.R.up", while
    // "fingers" has no rest and becomes "fingers.L" and "fingers.R".
    const QByteArray rest = parts.size() == 2 ? "." + parts[1] : QByteArray();
    const auto left = jointByExactName(parts[0] + ".L" + rest);
    const auto right = jointByExactName(parts[0] + ".R" + rest);
    if (!left || !right)
        return std::nullopt;
    return std::array<std::optional<Joint>, 2>{left, right};
}

Pose RestPose(bool standing)
{
    Pose p;
    for (const auto side : {0, 1}) {
        const int arm = side == 0 ? static_cast<int>(Joint::ArmLUp) : static_cast<int>(Joint::ArmRUp);
        const int leg = side == 0 ? static_cast<int>(Joint::ThighLUp) : static_cast<int>(Joint::ThighRUp);
        // Indexes count on from the first joint of a limb, which needs the six angles of an arm or
        // leg to stay consecutive in the enum. Joints not set here stay 0.
        auto set = [&p](int index, double value) { p.values[static_cast<std::size_t>(index)] = value; };
        if (standing) {
            set(arm + 0, 8); // upper arm hangs, slightly out
            set(arm + 1, 0);
            set(arm + 2, 10); // forearm
            set(arm + 3, 60);
            set(arm + 4, 8); // hand
            set(arm + 5, 60);
            set(leg + 0, 4); // thigh
            set(leg + 1, 0);
            set(leg + 2, 2); // shin
            set(leg + 3, 0);
            set(leg + 4, 90); // foot points forward
            set(leg + 5, 80);
        } else {
            set(arm + 0, 22); // hands rest on the thighs
            set(arm + 1, 95);
            set(arm + 2, 78);
            set(arm + 3, 112);
            set(arm + 4, 80);
            set(arm + 5, 100);
            set(leg + 0, 88); // thighs forward on the seat
            set(leg + 1, 86);
            set(leg + 2, 4); // shins down to the floor
            set(leg + 3, 90);
            set(leg + 4, 90);
            set(leg + 5, 84);
        }
    }
    return p;
}

double PoseDistance(const Pose& a, const Pose& b)
{
    // The largest single difference counts, not the sum: an arm raised from 8 to 90 with the eyes
    // shutting gives max(82, 45) = 82.
    double largest = 0;
    for (int i = 0; i < kJointCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        largest = std::max(largest, std::abs(a.values[k] - b.values[k]) * jointWeight(i));
    }
    return largest;
}
