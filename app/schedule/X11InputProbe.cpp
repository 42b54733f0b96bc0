#include "X11InputProbe.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <utility>

namespace {

Display* asDisplay(void* d)
{
    return static_cast<Display*>(d);
}

} // namespace

void X11InputProbe::DisplayCloser::operator()(void* display) const
{
    if (display)
        XCloseDisplay(asDisplay(display));
}

X11InputProbe::X11InputProbe(const QString& displayName)
{
    const QByteArray name = displayName.toLocal8Bit();
    m_display = XOpenDisplay(displayName.isEmpty() ? nullptr : name.constData());
    if (!m_display)
        return;
    int eventBase = 0, errorBase = 0;
    m_hasIdleCounter = XScreenSaverQueryExtension(asDisplay(m_display), &eventBase, &errorBase);
    m_sinceLastQuery.start();
}

X11InputProbe::~X11InputProbe()
{
    DisplayCloser()(m_display);
}

bool X11InputProbe::keyboardActivity()
{
    if (!m_display)
        return true;
    Display* display = asDisplay(m_display);
    bool active = false;
    char keys[32] = {};
    XQueryKeymap(display, keys);
    for (const char byte : keys)
        active = active || byte != 0;

    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned int mask = 0;
    m_pointerKept = XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &winX,
                                  &winY, &mask);
    if (m_pointerKept) {
        active =
            active || (mask & (Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask)) != 0;
        m_pointer = QPoint(rootX, rootY);
    }

    // Input that came and went since the previous query leaves the idle
    // counter below the time that has passed since then.
    if (m_hasIdleCounter) {
        if (XScreenSaverInfo* info = XScreenSaverAllocInfo()) {
            if (XScreenSaverQueryInfo(display, DefaultRootWindow(display), info))
                active = active || static_cast<qint64>(info->idle) < m_sinceLastQuery.elapsed();
            XFree(info);
        }
    }
    m_sinceLastQuery.restart();
    return active;
}

bool X11InputProbe::cursorPosition(QPoint& position)
{
    if (!m_display)
        return false;
    // The activity check has just asked for the pointer: its answer serves
    // the position asked right after it, once, instead of a second round
    // trip to the server.
    if (std::exchange(m_pointerKept, false) && m_sinceLastQuery.elapsed() < kPointerKeptMs) {
        position = m_pointer;
        return true;
    }
    Display* display = asDisplay(m_display);
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &winX, &winY,
                       &mask))
        return false;
    position = QPoint(rootX, rootY);
    return true;
}
