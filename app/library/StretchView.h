#pragma once

#include <QString>

class QWidget;

// What the showing of a stretch needs of the main window: its clip area
// picAni, the prompt label lblStanding, the labels lblTitle and lblInfo, the
// buttons cmdPrev and cmdNext, and three of its methods. The main window
// implements it; tests use a small window of their own.
class StretchView
{
public:
    virtual ~StretchView() = default;

    // picAni, the picture box that hosts the clip's window; the animation
    // operations show and hide it.
    virtual QWidget* picAni() = 0;
    // lblStanding: the stand-up, sit-down and select prompts.
    virtual void setStandingText(const QString& text) = 0;
    virtual void setStandingVisible(bool visible) = 0;
    // lblTitle and lblInfo captions.
    virtual void setTitle(const QString& text) = 0;
    virtual void setInfo(const QString& text) = 0;
    // cmdPrev ("<< &Previous Stretch") and cmdNext ("&Next Stretch >>").
    virtual void setPrevEnabled(bool enabled) = 0;
    virtual void setNextEnabled(bool enabled) = 0;

    // True while a break is running.
    virtual bool IsInSession() const = 0;
    // Resets the break run's pause bookkeeping; called whenever a clip is
    // started or closed.
    virtual void ClearHold() = 0;
    // Redraws the main window.
    virtual void Refresh() = 0;
};
