#include "Motion.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// At 15 frames a second: rest on frames 0-6, move to the held tilt reached
// on frame 21 and held to 36, pass through tilt 10 on frame 51 and come
// back to the start on frame 66, which is frame 0 again.
const QByteArray kTilt = R"(title = Tilt
duration = 20
instructions = Tilt.
pose 0   0.4
pose 1.0 1.0 pause head.tilt=30
pose 1.0 0   head.tilt=10
return 1.0
)";

StretchDescription parse(const QByteArray& text)
{
    QString error;
    const auto d = ParseStretchDescription(text, &error);
    EXPECT_TRUE(d) << error.toStdString();
    return d.value_or(StretchDescription{});
}

double tiltAt(const Motion& m, int frame)
{
    return m.poseAt(frame)[Joint::HeadTilt];
}

TEST(Motion, HoldsEachKeyPoseOverItsFrames)
{
    const StretchDescription d = parse(kTilt);
    const Motion m(d);
    EXPECT_EQ(m.frameCount(), 66);
    ASSERT_EQ(m.holds().size(), 3u);
    EXPECT_EQ(m.holds()[0].first, 0);
    EXPECT_EQ(m.holds()[0].last, 6);
    EXPECT_FALSE(m.holds()[0].pause);
    EXPECT_EQ(m.holds()[1].first, 21);
    EXPECT_EQ(m.holds()[1].last, 36);
    EXPECT_TRUE(m.holds()[1].pause);
    EXPECT_EQ(m.holds()[2].first, 51);
    EXPECT_EQ(m.holds()[2].last, 51);
    for (const Motion::Hold& hold : m.holds()) {
        for (int f = hold.first; f <= hold.last; ++f)
            EXPECT_EQ(m.poseAt(f), d.poses[static_cast<std::size_t>(hold.key)].pose) << "frame " << f;
    }
}

TEST(Motion, LoopsBackToTheFirstFrameWithoutAJump)
{
    const Motion m(parse(kTilt));
    const int n = m.frameCount();
    EXPECT_EQ(m.poseAt(n), m.poseAt(0));
    EXPECT_EQ(m.poseAt(-1), m.poseAt(n - 1));
    double largest = 0;
    for (int f = 0; f + 1 < n; ++f)
        largest = std::max(largest, PoseDistance(m.poseAt(f), m.poseAt(f + 1)));
    const double seam = PoseDistance(m.poseAt(n - 1), m.poseAt(0));
    EXPECT_GT(seam, 0);
    EXPECT_LE(seam, largest / 2) << "the last frame should ease into the first";
}

TEST(Motion, EasesAtHoldsAndFlowsThroughPassingPoses)
{
    const Motion m(parse(kTilt));
    auto step = [&m](int f) { return std::abs(tiltAt(m, f + 1) - tiltAt(m, f)); };
    // Leaving the rest and arriving at the held tilt are slow; the middle of
    // the move is fast.
    EXPECT_LT(step(6), step(13) / 4);
    EXPECT_LT(step(20), step(13) / 4);
    // Between two held poses no joint goes beyond them.
    for (int f = 6; f <= 21; ++f) {
        EXPECT_GE(tiltAt(m, f), 0) << f;
        EXPECT_LE(tiltAt(m, f), 30) << f;
    }
    // Tilt 10 lies on the way from 30 back to 0: the figure moves through it
    // without stopping.
    EXPECT_GT(step(50), 0.2);
    EXPECT_GT(step(51), 0.2);
    EXPECT_GT(tiltAt(m, 50), 10);
    EXPECT_LT(tiltAt(m, 52), 10);
}

TEST(Motion, AcceptsPauseFramesOnlyWhereTheWholePauseWindowIsHeld)
{
    const Motion m(parse(kTilt));
    struct Case
    {
        int pause1;
        int pause2;
        bool accepted;
    };
    const Case cases[] = {
        {0, 0, true},    // no pauses
        {22, 0, true},   // inside the held tilt
        {21, 33, true},  // first frame of the hold; the window 33-36 still held
        {34, 0, false},  // the window runs past the end of the hold
        {3, 0, false},   // a hold not marked "pause"
        {22, 45, false}, // second pause in the middle of a move
    };
    for (const Case& c : cases) {
        const QString error = m.checkPauseFrames(c.pause1, c.pause2);
        EXPECT_EQ(error.isEmpty(), c.accepted) << c.pause1 << "/" << c.pause2 << ": " << error.toStdString();
        if (!c.accepted) {
            EXPECT_TRUE(error.contains(QLatin1String("21-33")))
                << "names the usable frames: " << error.toStdString();
        }
    }
}

TEST(Motion, PreviewShowsThePoseMarkedForItElseTheHold)
{
    EXPECT_EQ(Motion(parse(kTilt)).previewFrame(), 28);
    QByteArray marked = kTilt;
    marked.replace("pose 1.0 0   head.tilt=10", "pose 1.0 0 preview head.tilt=10");
    EXPECT_EQ(Motion(parse(marked)).previewFrame(), 51);
}

} // namespace
