#pragma once

#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>

class QWidget;

// The player of the stretch clips, driven by the commands the animation
// operations send: open, window, put, play (with repeat), pause, stop,
// close, and the position in frames. Each open makes a new device with an
// id of its own; commands to an id that is not open fail and change
// nothing. Results other than those of open and position are not examined
// by the callers.
class ClipDevice
{
public:
    virtual ~ClipDevice() = default;

    // Opens the clip; its window is a hidden child of parent. Returns the
    // new device's id (1..32767), 0 when the clip cannot be opened.
    virtual int16_t open(const QString& path, QWidget* parent) = 0;
    // Makes the device's window a child of host, shown.
    virtual bool window(int16_t id, QWidget* host) = 0;
    // Places the window inside its host; an empty rectangle lets it cover
    // the host.
    virtual bool put(int16_t id, const QRect& rect) = 0;
    virtual bool play(int16_t id, bool repeat) = 0;
    virtual bool pause(int16_t id) = 0;
    virtual bool stop(int16_t id) = 0;
    virtual bool close(int16_t id) = 0;
    // The number of the frame on screen (from 0); nothing when the device
    // gives no answer.
    virtual std::optional<int32_t> position(int16_t id) = 0;
};
