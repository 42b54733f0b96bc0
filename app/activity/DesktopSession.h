#pragma once

#include "ChosenInputProbe.h"

#include <QDBusConnection>

#include <optional>

// What a desktop session offers to learn about activity from: a Wayland
// display, a session bus, an X11 display. Empty names and a missing bus
// mean "not offered".
struct DesktopSession
{
    QString waylandDisplay;
    std::optional<QDBusConnection> bus;
    QString x11Display;

    // The session kelvara runs in: $WAYLAND_DISPLAY, the session bus,
    // $DISPLAY.
    static DesktopSession fromEnvironment();
};

// How long a desktop service or the compositor may take to answer before
// the question counts as unanswered; well under the activity tick.
inline constexpr std::chrono::milliseconds DesktopAnswerTimeout{200};

// The sources in the order they are tried: the compositor's idle
// notification, GNOME's idle monitor, the screen saver service, the X11
// display. The Wayland source asks to hear of idle spells of one tick.
std::vector<InputProbeCandidate> InputProbeCandidates(const DesktopSession& session,
                                                      std::chrono::milliseconds tick);

// The activity source of the session, said in one line on stderr.
std::unique_ptr<ChosenInputProbe> CreateInputProbe(std::chrono::milliseconds tick);
