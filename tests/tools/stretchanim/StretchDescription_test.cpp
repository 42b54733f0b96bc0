/*
 * Feeds ParseStretchDescription one well-formed text and a table of broken ones. The first test
 * follows the attributes, the continued lines and the poses into the parsed result, down to the
 * joint values a pose takes over from the pose before. The second pairs a broken text with a
 * fragment of the error it must give, so the wording and line numbers of those errors are held
 * fixed here too.
 */
#include "StretchDescription.h"

#include <gtest/gtest.h>

namespace {

// The instructions run on over two indented lines, one led by blanks and one by a tab, and come
// out joined with single blanks. At 15 frames a second the held pose covers frames 21-36, so
// pause2 = 40 lies outside it. Parsing accepts that; comparing pauses with holds is left to
// Motion::checkPauseFrames.
const QByteArray kGood = R"(# a comment
title = Reach Up
duration = 20
standing = yes
pause1 = 22
pause2 = 40
pause-seconds = 4
view = 90
instructions = Stand tall.
  Reach up high,
	then relax.

pose 0   0.4
pose 1.0 1.0 pause arm.up=170 fingers=1
pose 1.0 0   preview head.tilt=10 arm.L.up=90
return 1.0
)";

TEST(StretchDescription, ReadsAttributesContinuedLinesAndPoses)
{
    QString error;
    const auto d = ParseStretchDescription(kGood, &error);
    ASSERT_TRUE(d) << error.toStdString();
    EXPECT_EQ(d->title, "Reach Up");
    EXPECT_EQ(d->instructions, "Stand tall. Reach up high, then relax.");
    EXPECT_EQ(d->duration, 20);
    EXPECT_TRUE(d->standing);
    EXPECT_EQ(d->pause1, 22);
    EXPECT_EQ(d->pause2, 40);
    EXPECT_EQ(d->pauseSeconds, 4);
    EXPECT_EQ(d->view, 90);
    ASSERT_EQ(d->poses.size(), 3u);
    EXPECT_DOUBLE_EQ(d->returnSeconds, 1.0);

    // The first pose is the standing rest pose; a name without a side sets
    // both sides; joints not named keep the value of the pose before.
    EXPECT_EQ(d->poses[0].pose, RestPose(true));
    const Pose& up = d->poses[1].pose;
    EXPECT_TRUE(d->poses[1].pause);
    EXPECT_EQ(up[Joint::ArmLUp], 170);
    EXPECT_EQ(up[Joint::ArmRUp], 170);
    EXPECT_EQ(up[Joint::FingersL], 1);
    EXPECT_EQ(up[Joint::FingersR], 1);
    const Pose& tilt = d->poses[2].pose;
    EXPECT_TRUE(d->poses[2].preview);
    // arm.L.up=90 changes the left arm alone, so the right arm keeps the 170 that arm.up gave both
    // in the pose before.
    EXPECT_EQ(tilt[Joint::ArmLUp], 90);
    EXPECT_EQ(tilt[Joint::ArmRUp], 170);
    EXPECT_EQ(tilt[Joint::FingersR], 1);
    EXPECT_EQ(tilt[Joint::HeadTilt], 10);
}

struct BrokenCase
{
    const char* what;
    QByteArray text;
    const char* message;
};

const QByteArray kHead = "title = T\nduration = 20\ninstructions = Do it.\n";
const QByteArray kMoves = "pose 0 0\npose 1 0 head.tilt=5\nreturn 1\n";

TEST(StretchDescription, RefusesBrokenDescriptionsSayingWhere)
{
    const BrokenCase cases[] = {
        {"no title", "duration = 20\ninstructions = Do it.\n" + kMoves, "no title"},
        {"long title", "title = " + QByteArray(65, 'x') + "\nduration = 20\ninstructions = x\n" + kMoves,
         "longer than 64"},
        {"long instructions",
         "title = T\nduration = 20\ninstructions = " + QByteArray(1008, 'x') + "\n" + kMoves,
         "longer than 1007"},
        {"no duration", "title = T\ninstructions = Do it.\n" + kMoves, "no duration"},
        {"unknown joint", kHead + "pose 0 0\npose 1 0 elbow.L.up=5\nreturn 1\n", "line 5: unknown joint"},
        {"bad number", kHead + "pose 0 0\npose 1 0 head.tilt=far\nreturn 1\n", "line 5: bad number"},
        {"first pose moves", kHead + "pose 1 0\npose 1 0 head.tilt=5\nreturn 1\n", "line 4: the first pose"},
        {"pose without move time", kHead + "pose 0 0\npose 0 1 head.tilt=5\nreturn 1\n", "move time above 0"},
        {"no return", kHead + "pose 0 0\npose 1 0 head.tilt=5\n", "does not end with \"return\""},
        {"pose after return", kHead + kMoves + "pose 1 0\n", "line 7: pose after"},
        {"attribute after movement", kHead + "pose 0 0\nview = 10\n", "line 5: \"view\" comes after"},
        {"unknown key", "colour = red\n" + kHead + kMoves, "line 1: unknown key"},
        {"bad standing", "standing = maybe\n" + kHead + kMoves, "line 1: bad value for \"standing\""},
        {"pause without seconds", "pause1 = 5\n" + kHead + kMoves, "go together"},
        {"pauses out of order", "pause1 = 9\npause2 = 5\npause-seconds = 3\n" + kHead + kMoves,
         "pause2 must come after"},
    };
    for (const BrokenCase& c : cases) {
        QString error;
        EXPECT_FALSE(ParseStretchDescription(c.text, &error)) << c.what;
        // A fragment is enough to match, and EXPECT lets the remaining cases run after one fails.
        EXPECT_TRUE(error.contains(QLatin1String(c.message))) << c.what << ": " << error.toStdString();
    }
}

} // namespace
