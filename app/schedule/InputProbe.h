#pragma once

#include <QPoint>

#include <memory>

// What the activity timer asks of the machine: was a key or mouse button
// used, and where is the mouse cursor.
class InputProbe
{
public:
    virtual ~InputProbe() = default;
    // True when any key or mouse button is down now, or was pressed and
    // released since the previous query.
    virtual bool keyboardActivity() = 0;
    // The cursor position in screen pixels; false when it cannot be had.
    virtual bool cursorPosition(QPoint& position) = 0;
};

// The probe of this desktop: the X server's when one can be reached, and
// otherwise one that reports activity at every query, so that no reminder
// is skipped or shifted on a guess (said once on stderr).
std::unique_ptr<InputProbe> CreateInputProbe();

// A probe that always reports activity.
class AlwaysActiveProbe final : public InputProbe
{
public:
    bool keyboardActivity() override { return true; }
    bool cursorPosition(QPoint&) override { return false; }
};
