/*
 * Runs a private X desktop for tests: an Xvfb server, the openbox window manager and, on request,
 * a tray. start brings them up in that order and opens one Xlib connection, which the query
 * methods then use to read window properties, attributes and the window tree. Programs under test
 * join the desktop through environment(). Queries treat a vanished window as absent, and the
 * destructor takes everything down in reverse.
 */
#include "X11Desktop.h"

#include "ProgramRun.h"

#include <QStandardPaths>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

Display* x(void* connection)
{
    return static_cast<Display*>(connection);
}

// Windows come and go while the desktop is looked at: a request about one
// that has just gone fails, which the callers take as "not there", instead
// of ending the test program as Xlib's own handler would.
int ignoreError(Display*, XErrorEvent*)
{
    return 0;
}

// The items of a window property, or nothing when it is missing.
template <typename Item>
std::vector<Item> propertyItems(Display* display, Window window, const char* name, Atom type)
{
    // An empty result covers a missing connection, window 0, a window that has gone, an absent
    // property and one of another type, so callers need only one test.
    std::vector<Item> items;
    if (!display || window == 0)
        return items;
    const Atom property = XInternAtom(display, name, False);
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The length is counted in 32-bit units, so up to 4 MiB of a property is read.
    if (XGetWindowProperty(display, window, property, 0, 1L << 20, False, type, &actualType, &format, &count,
                           &after, &data) != Success)
        return items;
    // When the types differ, Xlib reports the actual type without delivering items.
    if (data && actualType == type) {
        if (format == 32) {
            // Xlib hands 32-bit items over as longs.
            const auto* longs = reinterpret_cast<const unsigned long*>(data);
            // Where a long has 64 bits, each item takes 8 bytes; stepping through the buffer in
            // 4-byte units would mix values with padding.
            for (unsigned long i = 0; i < count; ++i)
                items.push_back(static_cast<Item>(longs[i]));
        } else if (format == 8) {
            for (unsigned long i = 0; i < count; ++i)
                items.push_back(static_cast<Item>(data[i]));
        }
    }
    // Xlib may allocate the buffer even when no item was taken from it, so it is freed on each
    // path that gets here.
    if (data)
        XFree(data);
    return items;
}

QByteArray propertyText(Display* display, Window window, const char* name, Atom type)
{
    QByteArray text;
    for (char c : propertyItems<char>(display, window, name, type))
        text.append(c);
    return text;
}

} // namespace

X11Desktop::X11Desktop() = default;

X11Desktop::~X11Desktop()
{
    // The connection closes while the server still runs, because Xlib ends the whole program when
    // its server disappears. The tray and the window manager are clients too, so they stop before
    // the server.
    if (m_x)
        XCloseDisplay(x(m_x));
    stop(m_tray);
    stop(m_windowManager);
    stop(m_server);
}

QStringList X11Desktop::missingPrograms(bool withTray)
{
    // Lets a test find out beforehand what the machine lacks, instead of failing in start.
    QStringList needed = {QStringLiteral("Xvfb"), QStringLiteral("openbox"), QStringLiteral("xdotool")};
    if (withTray)
        needed << QStringLiteral("trayer");
    QStringList missing;
    for (const QString& program : needed) {
        if (QStandardPaths::findExecutable(program).isEmpty())
            missing << program;
    }
    return missing;
}

bool X11Desktop::startProcess(QProcess& process, const QString& program, const QStringList& arguments)
{
    // environment() contains m_display, so this may be used only after the server has reported its
    // number.
    process.setProcessEnvironment(environment());
    process.start(program, arguments);
    if (process.waitForStarted(5000))
        return true;
    m_error = program + QStringLiteral(" did not start: ") + process.errorString();
    return false;
}

void X11Desktop::stop(QProcess& process)
{
    // Also covers a process that was never started, such as the tray of a desktop without one.
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    // terminate asks politely; a process that ignores it for three seconds is killed.
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

// Each step needs the one before it. On failure m_error names the step, and processes already
// started keep running until the destructor stops them.
bool X11Desktop::start(bool withTray)
{
    // Xvfb picks a free display itself and writes its number to the given
    // descriptor, so tests running side by side never share one.
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp")});
    // The wait also ends when the server dies, so the last test tells a printed number from an
    // early exit or a time-out.
    if (!m_server.waitForStarted(5000) ||
        !WaitUntil([&] { return m_server.canReadLine() || m_server.state() != QProcess::Running; }, 10000) ||
        !m_server.canReadLine()) {
        m_error = QStringLiteral("no X server could be started");
        return false;
    }
    // The output "5" becomes the display name ":5".
    m_display = QStringLiteral(":") + QString::fromLatin1(m_server.readLine().trimmed());
    // The handler applies to the whole process and must be in place before queries can meet
    // vanished windows.
    XSetErrorHandler(ignoreError);
    m_x = XOpenDisplay(m_display.toLatin1().constData());
    if (!m_x) {
        m_error = QStringLiteral("cannot connect to ") + m_display;
        return false;
    }
    Display* display = x(m_x);
    const Window root = DefaultRootWindow(display);

    if (!startProcess(m_windowManager, QStringLiteral("openbox"), {}))
        return false;
    // The window manager is ready once it names its check window.
    if (!WaitUntil(
            [&] {
                return !propertyItems<Window>(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();
            },
            10000)) {
        m_error = QStringLiteral("openbox did not come up");
        return false;
    }
    if (withTray) {
        if (!startProcess(m_tray, QStringLiteral("trayer"),
                          {QStringLiteral("--edge"), QStringLiteral("bottom")}))
            return false;
        // A tray announces itself by owning this selection, whose suffix is the screen number,
        // here 0.
        const Atom traySelection = XInternAtom(display, "_NET_SYSTEM_TRAY_S0", False);
        if (!WaitUntil([&] { return XGetSelectionOwner(display, traySelection) != 0; }, 10000)) {
            m_error = QStringLiteral("the tray did not come up");
            return false;
        }
    }
    return true;
}

QProcessEnvironment X11Desktop::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    // Replaces any inherited platform, such as offscreen, which would open no X window at all.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // No desktop session bus: the tray is the X11 one.
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    return env;
}

// Looks only at windows the window manager lists as its clients, so menus and tooltips that bypass
// it do not appear. An empty role accepts every window of the process.
std::vector<X11Desktop::XWindow> X11Desktop::managedWindows(qint64 pid, const QByteArray& role) const
{
    Display* display = x(m_x);
    std::vector<XWindow> found;
    if (!display)
        return found;
    // Waits until the server has handled what this connection sent; it does not wait for other
    // programs to finish drawing or mapping.
    XSync(display, False);
    for (Window window :
         propertyItems<Window>(display, DefaultRootWindow(display), "_NET_CLIENT_LIST", XA_WINDOW)) {
        const auto pids = propertyItems<long>(display, window, "_NET_WM_PID", XA_CARDINAL);
        // A window without a process id cannot be attributed and is passed over.
        if (pids.empty() || pids.front() != pid)
            continue;
        if (!role.isEmpty() && propertyText(display, window, "WM_WINDOW_ROLE", XA_STRING) != role)
            continue;
        found.push_back(window);
    }
    return found;
}

// Walks the window tree from the root with an explicit stack instead of reading the client list,
// so it also finds windows the window manager does not manage, and those embedded in another
// program's window, as tray icons are.
std::vector<X11Desktop::XWindow> X11Desktop::viewableWindows(qint64 pid) const
{
    Display* display = x(m_x);
    std::vector<XWindow> found;
    if (!display)
        return found;
    XSync(display, False);
    std::vector<Window> pending{DefaultRootWindow(display)};
    while (!pending.empty()) {
        const Window window = pending.back();
        pending.pop_back();
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        // The window went away after it was queued.
        if (!XQueryTree(display, window, &root, &parent, &children, &count))
            continue;
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes attributes{};
            // An unmapped window is dropped with its whole subtree, since nothing below it can be
            // viewable.
            if (!XGetWindowAttributes(display, children[i], &attributes) ||
                attributes.map_state != IsViewable)
                continue;
            const auto pids = propertyItems<long>(display, children[i], "_NET_WM_PID", XA_CARDINAL);
            // A match is not searched further, so windows nested in it are not reported. Others,
            // such as a window manager's frames, are searched for matches inside.
            if (!pids.empty() && pids.front() == pid)
                found.push_back(children[i]);
            else
                pending.push_back(children[i]);
        }
        if (children)
            XFree(children);
    }
    return found;
}

bool X11Desktop::isViewable(XWindow window) const
{
    XWindowAttributes attributes{};
    // IsViewable requires every ancestor to be mapped too, so a window inside a hidden parent
    // gives false.
    return m_x && XGetWindowAttributes(x(m_x), window, &attributes) && attributes.map_state == IsViewable;
}

X11Desktop::XWindow X11Desktop::activeWindow() const
{
    if (!m_x)
        return 0;
    const auto active =
        propertyItems<Window>(x(m_x), DefaultRootWindow(x(m_x)), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    // 0 means that no window is active or that the property is missing.
    return active.empty() ? 0 : active.front();
}

QByteArrayList X11Desktop::atomNames(XWindow window, const char* property) const
{
    QByteArrayList names;
    for (Atom atom : propertyItems<Atom>(x(m_x), window, property, XA_ATOM)) {
        // Xlib allocates the name; the QByteArray copies it before it is freed. An atom that
        // cannot be resolved is left out.
        char* name = XGetAtomName(x(m_x), atom);
        if (name) {
            names << QByteArray(name);
            XFree(name);
        }
    }
    return names;
}

bool X11Desktop::hasIcon(XWindow window) const
{
    // Width, height, then the pixels of at least one image.
    return propertyItems<unsigned long>(x(m_x), window, "_NET_WM_ICON", XA_CARDINAL).size() > 2;
}

QString X11Desktop::title(XWindow window) const
{
    // XInternAtom would use a null connection, so the check in propertyItems comes too late here.
    if (!m_x)
        return {};
    const Atom utf8 = XInternAtom(x(m_x), "UTF8_STRING", False);
    // Only the UTF-8 title is read; a window that sets just the older WM_NAME gives an empty
    // string.
    return QString::fromUtf8(propertyText(x(m_x), window, "_NET_WM_NAME", utf8));
}

QRect X11Desktop::geometry(XWindow window) const
{
    XWindowAttributes attributes{};
    if (!m_x || !XGetWindowAttributes(x(m_x), window, &attributes))
        return {};
    int left = 0;
    int top = 0;
    Window child = 0;
    // The position in the attributes is relative to the parent, usually the window manager's
    // frame, so the window's own corner is translated to root coordinates. A corner 20 below the
    // top of a borderless frame at y 50 gives top 70.
    XTranslateCoordinates(x(m_x), window, DefaultRootWindow(x(m_x)), 0, 0, &left, &top, &child);
    return QRect(left, top, attributes.width, attributes.height);
}

bool X11Desktop::xdotool(const QStringList& arguments) const
{
    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.start(QStringLiteral("xdotool"), arguments);
    // Returns once the tool has ended, which means the input was sent, not that the program has
    // reacted to it; callers still have to wait for the effect.
    return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}
