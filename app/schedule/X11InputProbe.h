#pragma once

#include "InputProbe.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QString>

#include <memory>

// Keyboard and mouse state from an X server: the key map (every key and
// button held down), the pointer, and the screen saver's idle counter,
// which tells of a key pressed and released between two queries.
class X11InputProbe final : public InputProbe
{
public:
    // Connects to the display named (empty: $DISPLAY); check isValid().
    explicit X11InputProbe(const QString& displayName = QString());
    ~X11InputProbe() override;

    bool isValid() const { return m_display != nullptr; }
    bool keyboardActivity() override;
    bool cursorPosition(QPoint& position) override;

private:
    struct DisplayCloser
    {
        void operator()(void* display) const;
    };
    // How long the pointer seen by the activity check stands for its
    // position.
    static constexpr qint64 kPointerKeptMs = 50;
    void* m_display = nullptr;
    bool m_hasIdleCounter = false;
    QElapsedTimer m_sinceLastQuery;
    QPoint m_pointer;
    bool m_pointerKept = false;
};
