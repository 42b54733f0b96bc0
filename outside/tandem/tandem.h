#pragma once

#include <QByteArray>

class QWidget;

// Window handles are opaque positive numbers issued by this library: for a
// window of the calling program, or for a kelvara running elsewhere.
using TandemHandle = long;

// The handle of a running kelvara started from the folder (given without a
// trailing separator), or 0 when none runs there. Only programs of the same
// user are ever found.
TandemHandle fnFindRunningApp(const QByteArray& folder);

// Restores the window if minimised and makes it the active window; for a
// kelvara running elsewhere, asks it to come forward. Unknown handles and
// failures are ignored.
void fnShowWindow(TandemHandle handle);

// Asks a kelvara running from the folder to close and returns once it has
// ended. One that has not ended after a while is sent SIGTERM, and at last
// SIGKILL.
void fnCloseApp(const QByteArray& folder);

// The handle of one of the calling program's own windows (0 for none).
TandemHandle TandemHandleOf(QWidget* window);
// The window behind a handle issued by TandemHandleOf, or nullptr.
QWidget* TandemWindowOf(TandemHandle handle);
