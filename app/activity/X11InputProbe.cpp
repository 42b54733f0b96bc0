#include "X11InputProbe.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <mutex>

namespace {

Display* asDisplay(void* d)
{
    return static_cast<Display*>(d);
}

// Xlib meets a broken connection in the middle of a request. Its default
// handlers end the program; these let the request return, and the probe
// then leaves the dead connection alone. The first is Xlib's one handler
// for every connection: it only returns, so that the exit handler of each
// connection decides, and every other connection still ends the program
// as before.
int returnFromIOError(Display*)
{
    return 0;
}

void markLost(Display*, void* probe)
{
    static_cast<X11InputProbe*>(probe)->markConnectionLost();
}

} // namespace

X11InputProbe::X11InputProbe(const QString& displayName)
{
    const QByteArray name = displayName.toLocal8Bit();
    m_display = XOpenDisplay(displayName.isEmpty() ? nullptr : name.constData());
    if (!m_display)
        return;
    static std::once_flag handlerSet;
    std::call_once(handlerSet, [] { XSetIOErrorHandler(&returnFromIOError); });
    XSetIOErrorExitHandler(asDisplay(m_display), &markLost, this);
    m_displayName = QString::fromLocal8Bit(DisplayString(asDisplay(m_display)));
    int eventBase = 0, errorBase = 0;
    m_hasIdleCounter = XScreenSaverQueryExtension(asDisplay(m_display), &eventBase, &errorBase);
    m_cursorKnown = cursorPosition(LastCursorPos);
    m_sinceLastQuery.start();
}

X11InputProbe::~X11InputProbe()
{
    // A connection the server closed is left alone: there is nothing to
    // say to the server any more.
    if (m_display && !m_lost)
        XCloseDisplay(asDisplay(m_display));
}

QString X11InputProbe::description() const
{
    return QStringLiteral("the X11 display %1 (keys, pointer and the screen saver's idle counter)")
        .arg(m_displayName);
}

QString X11InputProbe::lossReason() const
{
    if (!m_display)
        return QStringLiteral("no connection to the X server");
    return m_lost ? QStringLiteral("the X server closed the connection") : QString();
}

bool X11InputProbe::keysHeld()
{
    char keys[32] = {};
    XQueryKeymap(asDisplay(m_display), keys);
    bool held = false;
    for (const char byte : keys)
        held = held || byte != 0;
    return held;
}

std::optional<bool> X11InputProbe::inputSinceLastQuery()
{
    if (connectionLost())
        return std::nullopt;
    bool input = keysHeld();
    // One pointer query tells both the buttons held and where the pointer is.
    QPoint position;
    unsigned int buttons = 0;
    const bool pointerKnown = queryPointer(position, buttons);
    input = input || (buttons & (Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask)) != 0;
    // Input that came and went since the previous query leaves the idle
    // counter below the time that has passed since then.
    if (const std::optional<std::chrono::milliseconds> idle = idleTime())
        input = input || idle->count() < m_sinceLastQuery.elapsed();
    m_sinceLastQuery.restart();
    if (m_lost)
        return std::nullopt;

    // A pointer moved by even one pixel is input; moved away and back
    // between two queries it is not (unless the idle counter saw it).
    if (!pointerKnown) {
        if (input)
            return true;
        return std::nullopt;
    }
    input = input || !m_cursorKnown || position != LastCursorPos;
    LastCursorPos = position;
    m_cursorKnown = true;
    return input;
}

std::optional<std::chrono::milliseconds> X11InputProbe::idleTime()
{
    if (!m_hasIdleCounter || connectionLost())
        return std::nullopt;
    Display* display = asDisplay(m_display);
    std::optional<std::chrono::milliseconds> idle;
    if (XScreenSaverInfo* info = XScreenSaverAllocInfo()) {
        if (XScreenSaverQueryInfo(display, DefaultRootWindow(display), info))
            idle = std::chrono::milliseconds(info->idle);
        XFree(info);
    }
    return m_lost ? std::nullopt : idle;
}

bool X11InputProbe::cursorPosition(QPoint& position)
{
    unsigned int buttons = 0;
    return queryPointer(position, buttons);
}

bool X11InputProbe::queryPointer(QPoint& position, unsigned int& buttons)
{
    if (connectionLost())
        return false;
    Display* display = asDisplay(m_display);
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &winX, &winY,
                       &mask))
        return false;
    if (m_lost)
        return false;
    position = QPoint(rootX, rootY);
    buttons = mask;
    return true;
}
