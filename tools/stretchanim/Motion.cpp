/*
 * Turns a list of key poses with durations in seconds into a looping clip measured in frames, and
 * answers what pose belongs to a given frame. The constructor does all the timing: it lays the
 * poses out as knots on a frame line, then gives passed-through poses their slopes. poseAt
 * interpolates between those knots, while previewFrame and checkPauseFrames work from the matching
 * list of holds.
 */
#include "Motion.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds to the nearest frame, halves away from zero: 0.25 s at 10 fps is 2.5, so 3. Very short
// times can give 0, which is why moves are raised to 1 by the callers.
int framesFor(double seconds, int fps)
{
    return static_cast<int>(std::lround(seconds * fps));
}

// A slope that keeps the curve from overshooting: zero at a turning point,
// otherwise the mean of the neighbouring secants, limited as Fritsch and
// Carlson do for monotone cubic interpolation.
double knotSlope(double before, double here, double after, double framesIn, double framesOut)
{
    const double in = (here - before) / framesIn;
    const double out = (after - here) / framesOut;
    if (in * out <= 0)
        return 0;
    // The current value cancels out, leaving the mean weighted by frames. For 0, 1, 91 with 10
    // frames on each side, the secants are 0.1 and 9, the mean is 4.55 and the limit cuts it to
    // 0.3.
    const double mean = (here - before + after - here) / (framesIn + framesOut);
    const double limit = 3 * std::min(std::abs(in), std::abs(out));
    return std::copysign(std::min(std::abs(mean), limit), mean);
}

// Blends from a at u = 0 to b at u = 1. Slopes are per frame, so they are multiplied by the length
// of the span to match u.
double hermite(double a, double slopeA, double b, double slopeB, double frames, double u)
{
    const double u2 = u * u;
    const double u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * a + (u3 - 2 * u2 + u) * frames * slopeA + (-2 * u3 + 3 * u2) * b +
           (u3 - u2) * frames * slopeB;
}

} // namespace

Motion::Motion(const StretchDescription& description) : m_keys(description.poses), m_fps(description.fps)
{
    int frame = 0;
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        const KeyPose& key = m_keys[i];
        // The first pose sits at frame 0, so its moveSeconds is not used. Later moves take at
        // least one frame, so that two knots never share one.
        if (i > 0)
            frame += std::max(1, framesFor(key.moveSeconds, m_fps));
        Knot knot;
        knot.arrive = frame;
        frame += framesFor(key.holdSeconds, m_fps);
        knot.leave = frame;
        knot.pose = key.pose;
        m_knots.push_back(knot);
        m_holds.push_back({knot.arrive, knot.leave, key.pause, static_cast<int>(i)});
    }
    // The return to the first pose closes the loop. At 10 fps, a 1 s hold, a 0.5 s move to an
    // unheld pose and a 1 s return give knots 0-10 and 15-15 and 25 frames.
    m_frameCount = frame + std::max(1, framesFor(description.returnSeconds, m_fps));
    if (m_knots.empty())
        return;

    // Slopes: a held pose starts and ends at rest; a pose passed through
    // gets a slope from its neighbours, wrapping around the loop.
    const int n = static_cast<int>(m_knots.size());
    // Needs a second pass, because the slopes use the following knot and the final frame count.
    for (int i = 0; i < n; ++i) {
        Knot& knot = m_knots[static_cast<std::size_t>(i)];
        if (knot.leave > knot.arrive)
            continue;
        const Knot& before = m_knots[static_cast<std::size_t>((i + n - 1) % n)];
        const Knot& after = m_knots[static_cast<std::size_t>((i + 1) % n)];
        // The modulo carries the distance across the loop's end: arriving at 0 after leaving 15 in
        // a 25-frame clip is 10 frames. A lone knot is its own neighbour and gets 0, raised to 1
        // below to avoid dividing by zero.
        const double framesIn = (knot.arrive - before.leave + m_frameCount) % m_frameCount;
        const double framesOut = (after.arrive - knot.leave + m_frameCount) % m_frameCount;
        for (int j = 0; j < kJointCount; ++j) {
            const auto k = static_cast<std::size_t>(j);
            knot.slope.values[k] = knotSlope(before.pose.values[k], knot.pose.values[k], after.pose.values[k],
                                             std::max(1.0, framesIn), std::max(1.0, framesOut));
        }
    }
}

Pose Motion::poseAt(int frame) const
{
    if (m_knots.empty() || m_frameCount <= 0)
        return Pose{};
    // Wraps negative numbers too: frame -1 of 25 becomes 24.
    frame = ((frame % m_frameCount) + m_frameCount) % m_frameCount;
    const int n = static_cast<int>(m_knots.size());
    for (int i = 0; i < n; ++i) {
        const Knot& knot = m_knots[static_cast<std::size_t>(i)];
        if (frame >= knot.arrive && frame <= knot.leave)
            return knot.pose;
        const bool last = i + 1 == n;
        // After the last knot the target is the first pose, reached at m_frameCount, which is
        // frame 0 of the next round.
        const int nextArrive = last ? m_frameCount : m_knots[static_cast<std::size_t>(i + 1)].arrive;
        if (frame > knot.leave && frame < nextArrive) {
            const Knot& next = m_knots[last ? 0 : static_cast<std::size_t>(i + 1)];
            const double span = nextArrive - knot.leave;
            const double u = (frame - knot.leave) / span;
            Pose pose;
            for (int j = 0; j < kJointCount; ++j) {
                const auto k = static_cast<std::size_t>(j);
                pose.values[k] = hermite(knot.pose.values[k], knot.slope.values[k], next.pose.values[k],
                                         next.slope.values[k], span, u);
            }
            return pose;
        }
    }
    return m_knots.front().pose;
}

// Prefers a hold marked preview, then one marked pause, then the pose farthest from the first; on
// a tie the earlier hold wins.
int Motion::previewFrame() const
{
    if (m_holds.empty())
        return 0;
    auto middle = [](const Hold& hold) { return (hold.first + hold.last) / 2; };
    for (const Hold& hold : m_holds) {
        if (m_keys[static_cast<std::size_t>(hold.key)].preview)
            return middle(hold);
    }
    for (const Hold& hold : m_holds) {
        if (hold.pause)
            return middle(hold);
    }
    const Hold* farthest = &m_holds.front();
    double distance = 0;
    for (const Hold& hold : m_holds) {
        // Each key has exactly one knot and one hold, in the same order, so hold.key indexes both
        // m_keys and m_knots.
        const double d = PoseDistance(m_knots.front().pose, m_knots[static_cast<std::size_t>(hold.key)].pose);
        if (d > distance) {
            distance = d;
            farthest = &hold;
        }
    }
    return middle(*farthest);
}

// Returns an empty string if both frames pass, otherwise a message about the first that fails.
// Frame 0 means no pause and is skipped.
QString Motion::checkPauseFrames(int pause1, int pause2) const
{
    for (const int frame : {pause1, pause2}) {
        if (frame == 0)
            continue;
        const bool inside = std::any_of(m_holds.begin(), m_holds.end(), [frame](const Hold& hold) {
            // The frame and the three after it must lie in the hold: for 10-20, frame 17 passes
            // and 18 does not.
            return hold.pause && frame >= hold.first && frame + 3 <= hold.last;
        });
        if (inside)
            continue;
        QString usable;
        for (const Hold& hold : m_holds) {
            // A hold starting at 0 is listed from 1, since 0 can't name a pause.
            if (hold.pause && hold.last - 3 >= hold.first)
                usable += QStringLiteral(" %1-%2").arg(std::max(1, hold.first)).arg(hold.last - 3);
        }
        return QStringLiteral("pause frame %1 is not inside a held \"pause\" pose (usable frames:%2)")
            .arg(frame)
            .arg(usable.isEmpty() ? QStringLiteral(" none") : usable);
    }
    return {};
}
