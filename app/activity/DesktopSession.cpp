/*
 * Turns the surroundings of the session into an ordered list of openers and hands it to the object
 * that picks one. fromEnvironment() gathers the display names and the bus, InputProbeCandidates()
 * wraps them in functions that open nothing until called, and CreateInputProbe() joins the two.
 * The choice is made in the constructor of the chosen probe, so the opening calls and their
 * time-outs have run by the time CreateInputProbe() returns.
 */
#include "DesktopSession.h"

#include "DBusIdleProbe.h"
#include "WaylandIdleProbe.h"
#include "X11InputProbe.h"

#include <cstdio>

DesktopSession DesktopSession::fromEnvironment()
{
    DesktopSession session;
    session.waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
    session.x11Display = qEnvironmentVariable("DISPLAY");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        session.bus = bus;
    return session;
}

namespace {

InputProbeCandidate busCandidate(const QString& name, const DesktopSession& session,
                                 const DBusIdleService& service)
{
    // The bus and the service are captured by value: the function stays in the candidate list
    // after the session object is gone, and may first be called when an earlier source is lost.
    return {name, [bus = session.bus, service](QString& whyNot) -> std::unique_ptr<InputProbe> {
                if (!bus) {
                    whyNot = QStringLiteral("no session bus");
                    return nullptr;
                }
                return DBusIdleProbe::open(*bus, service, DesktopAnswerTimeout, whyNot);
            }};
}

} // namespace

std::vector<InputProbeCandidate> InputProbeCandidates(const DesktopSession& session,
                                                      std::chrono::milliseconds tick)
{
    std::vector<InputProbeCandidate> candidates;
    candidates.push_back(
        {QStringLiteral("Wayland"),
         [display = session.waylandDisplay, tick](QString& whyNot) -> std::unique_ptr<InputProbe> {
             // Checked here because open() would take an empty name as the default display instead
             // of failing.
             if (display.isEmpty()) {
                 whyNot = QStringLiteral("WAYLAND_DISPLAY is not set");
                 return nullptr;
             }
             return WaylandIdleProbe::open(display, tick, DesktopAnswerTimeout, whyNot);
         }});
    candidates.push_back(busCandidate(QStringLiteral("GNOME"), session, GnomeIdleMonitor()));
    candidates.push_back(busCandidate(QStringLiteral("screen saver"), session, FreedesktopScreenSaver()));
    candidates.push_back({QStringLiteral("X11"),
                          [display = session.x11Display](QString& whyNot) -> std::unique_ptr<InputProbe> {
                              if (display.isEmpty()) {
                                  whyNot = QStringLiteral("DISPLAY is not set");
                                  return nullptr;
                              }
                              // The constructor returns early when the display cannot be opened,
                              // so an object exists either way and has to be asked whether it is
                              // usable.
                              auto probe = std::make_unique<X11InputProbe>(display);
                              if (!probe->isValid()) {
                                  whyNot = QStringLiteral("cannot open the X11 display %1").arg(display);
                                  return nullptr;
                              }
                              return probe;
                          }});
    return candidates;
}

std::unique_ptr<ChosenInputProbe> CreateInputProbe(std::chrono::milliseconds tick)
{
    return std::make_unique<ChosenInputProbe>(
        InputProbeCandidates(DesktopSession::fromEnvironment(), tick), [](const QString& line) {
            std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
            std::fflush(stderr);
        });
}
