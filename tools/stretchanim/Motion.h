#pragma once

#include "Pose.h"
#include "StretchDescription.h"

#include <QString>

#include <vector>

// The movement of a description laid out on the frames of one loop of the
// clip. Key poses are reached at whole frames; between them every joint
// follows a smooth curve that eases into and out of each held pose and each
// turning point and passes through the other key poses without stopping.
// The curve is periodic, so the frame after the last is the first again.
class Motion
{
public:
    // The frames over which the figure stands exactly in one key pose.
    struct Hold
    {
        int first = 0;
        int last = 0;
        bool pause = false;
        int key = 0; // index into the description's poses
    };

    explicit Motion(const StretchDescription& description);

    int frameCount() const { return m_frameCount; }
    int fps() const { return m_fps; }
    // The pose shown at a frame; frames outside the loop wrap around.
    Pose poseAt(int frame) const;
    const std::vector<Hold>& holds() const { return m_holds; }
    // The frame that stands for the stretch: the middle of the hold of the
    // pose marked "preview", else of the first pause, else of the pose that
    // differs most from the start.
    int previewFrame() const;
    // Empty when each given pause frame (0 = none) and the next three frames
    // all fall inside a hold marked "pause", so that the clip shows the
    // held pose wherever within the pause window it is stopped; otherwise
    // says what is wrong.
    QString checkPauseFrames(int pause1, int pause2) const;

private:
    struct Knot
    {
        int arrive = 0; // frame at which the pose is reached
        int leave = 0;  // frame at which the figure moves on
        Pose pose;
        Pose slope; // per frame, at arrival and departure
    };

    std::vector<Knot> m_knots;
    std::vector<Hold> m_holds;
    std::vector<KeyPose> m_keys;
    int m_frameCount = 0;
    int m_fps = 15;
};
