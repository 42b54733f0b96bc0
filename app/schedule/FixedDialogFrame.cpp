#include "FixedDialogFrame.h"

#include <QDialog>
#include <QGuiApplication>
#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The window type the X11 platform of Qt reads from this window property,
// in its own numbering: 0x08 is the toolbar type.
constexpr const char* kWindowTypeProperty = "_q_xcb_wm_window_type";
constexpr int kToolbarWindowType = 0x08;

// The name the running X11 window manager gives itself, empty when there
// is none or the platform is not X11.
QByteArray WindowManagerName()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return {};
    const auto read = [display](Window window, const char* name, Atom type) {
        Atom actualType = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        QByteArray value;
        if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 256, False, type,
                               &actualType, &format, &count, &after, &data) == Success &&
            data && actualType == type) {
            value = format == 32 ? QByteArray(reinterpret_cast<const char*>(data), sizeof(long))
                                 : QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(count));
        }
        if (data)
            XFree(data);
        return value;
    };
    const QByteArray check = read(DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (check.size() != sizeof(long))
        return {};
    const Window manager = *reinterpret_cast<const unsigned long*>(check.constData());
    return read(manager, "_NET_WM_NAME", XInternAtom(display, "UTF8_STRING", False));
}

} // namespace

void UseFixedDialogFrame(QDialog* dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                           Qt::MSWindowsFixedSizeDialogHint);
    // Window managers take the buttons from the Motif hints those flags set.
    // Openbox draws minimise and maximise whatever those hints say; it leaves
    // them off only windows that call themselves a toolbar, so the dialog
    // names that type first, its dialog type next.
    if (WindowManagerName() != "Openbox")
        return;
    dialog->winId();
    QWindow* window = dialog->windowHandle();
    if (!window)
        return;
    window->setProperty(kWindowTypeProperty, kToolbarWindowType);
    // The platform reads the window type again when the flags change.
    const Qt::WindowFlags flags = window->flags();
    window->setFlags(flags ^ Qt::WindowDoesNotAcceptFocus);
    window->setFlags(flags);
}
