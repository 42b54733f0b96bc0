#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

// A desktop of a test's own: an X server on a free display, the openbox
// window manager and, on request, a tray (trayer). It looks at the windows
// as the window manager keeps them, so a test sees what a user would see.
class X11Desktop
{
public:
    using XWindow = unsigned long;

    X11Desktop();
    ~X11Desktop();
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    // The programs this desktop needs that are not installed.
    static QStringList missingPrograms(bool withTray);

    // Starts the server, the window manager and, when asked, the tray; false
    // (and the reason in error()) when one of them does not come up.
    bool start(bool withTray);
    QString error() const { return m_error; }
    QString display() const { return m_display; }
    // The environment of a program run on this desktop.
    QProcessEnvironment environment() const;

    // The windows of a process that the window manager manages (mapped or
    // iconified), optionally only those of one window role.
    std::vector<XWindow> managedWindows(qint64 pid, const QByteArray& role = {}) const;
    // Every window of a process that can be seen now, the window manager's
    // or not (pop-up menus, an icon in the tray), with its place on screen.
    std::vector<XWindow> viewableWindows(qint64 pid) const;
    // True when the window is mapped and can be seen.
    bool isViewable(XWindow window) const;
    XWindow activeWindow() const;
    // The names of the atoms a property of type ATOM holds
    // (_NET_WM_STATE, _NET_WM_ALLOWED_ACTIONS).
    QByteArrayList atomNames(XWindow window, const char* property) const;
    // True when the window carries an icon of its own (_NET_WM_ICON).
    bool hasIcon(XWindow window) const;
    // The window's title (_NET_WM_NAME).
    QString title(XWindow window) const;
    // The window's place on the screen, without the frame.
    QRect geometry(XWindow window) const;

    // Runs xdotool on this desktop; true when it succeeded.
    bool xdotool(const QStringList& arguments) const;

private:
    bool startProcess(QProcess& process, const QString& program, const QStringList& arguments);
    void stop(QProcess& process);

    QProcess m_server;
    QProcess m_windowManager;
    QProcess m_tray;
    QString m_display;
    QString m_error;
    void* m_x = nullptr; // the Xlib connection
};
