#pragma once

#include "InputProbe.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QString>

// Keyboard and mouse from an X server: the key map (every key and button
// held down), the pointer, and the screen saver's idle counter, which
// tells of a key pressed and released between two queries.
class X11InputProbe final : public InputProbe
{
public:
    // Connects to the display named (empty: $DISPLAY); check isValid().
    explicit X11InputProbe(const QString& displayName = QString());
    ~X11InputProbe() override;

    bool isValid() const { return m_display != nullptr && !m_lost; }
    std::optional<bool> inputSinceLastQuery() override;
    std::optional<std::chrono::milliseconds> idleTime() override;
    bool isAlive() const override { return isValid(); }
    QString lossReason() const override;
    QString description() const override;

    // The pointer's position in screen pixels; false when it cannot be had.
    bool cursorPosition(QPoint& position);
    // The connection broke during a request: nothing more is asked of it.
    void markConnectionLost() { m_lost = true; }

private:
    // True once the connection is gone or was never made: no more requests.
    bool connectionLost() const { return !m_display || m_lost; }
    // Whether any key or button of the key map is down.
    bool keysHeld();
    // The pointer's position and the buttons held, in one request.
    bool queryPointer(QPoint& position, unsigned int& buttons);

    void* m_display = nullptr;
    QString m_displayName;
    bool m_lost = false;
    bool m_hasIdleCounter = false;
    QElapsedTimer m_sinceLastQuery;
    QPoint LastCursorPos; // the pointer at the previous query
    bool m_cursorKnown = false;
};
