#pragma once

#include "Pose.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// One key pose of a movement: how long the figure takes to get there from
// the pose before, and how long it then stays still.
struct KeyPose
{
    double moveSeconds = 0;
    double holdSeconds = 0;
    bool pause = false;   // the clip may pause here (the stretch's hold)
    bool preview = false; // the frame that stands for the stretch in the preview bitmap
    Pose pose;
    int line = 0; // line of the description, for messages
};

// Where the camera looks: the whole figure with its floor, the figure from
// the hips up, or the face.
enum class Focus
{
    Body,
    Upper,
    Head
};

// A piece of furniture beside the figure: where it stands (body units,
// x toward the figure's left, z forward) and which way it faces (degrees).
struct Prop
{
    double x = 0;
    double z = 0;
    double yaw = 0;
};

// A stretch as its description file gives it: what the data file says about
// it, and the movement its clip shows.
//
// The file is plain text. "#" starts a comment; "key = value" lines give the
// attributes; an indented line continues the value above it. The movement
// is a list of "pose MOVE HOLD [pause] [preview] joint=value ..." lines (seconds;
// joints not named keep the value of the pose before, the first pose starts
// from the rest pose) ending with "return MOVE", the time taken to get back
// to the first pose so that the clip loops without a jump.
struct StretchDescription
{
    QByteArray title;
    QByteArray instructions;
    int duration = 0; // seconds
    bool standing = false;
    int pause1 = 0; // clip frames at which the playback may pause; 0 = none
    int pause2 = 0;
    int pauseSeconds = 0;

    double view = 20; // camera heading in degrees: 0 sees the front, 90 the figure's right side
    double zoom = 1;  // on top of the automatic framing
    Focus focus = Focus::Body;
    std::optional<Prop> chair; // a chair to hold on to, for standing stretches
    std::optional<Prop> desk;
    int fps = 15;

    std::vector<KeyPose> poses;
    double returnSeconds = 0;
};

// Reads a description; on failure returns nothing and sets error to a
// message naming the line.
std::optional<StretchDescription> ParseStretchDescription(const QByteArray& text, QString* error);
