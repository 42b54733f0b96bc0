/*
 * Keeps an idle flag up to date from compositor events and answers queries from it. open()
 * connects, finds a seat and the idle notifier in one bounded round trip, then asks for a
 * notification and watches the socket. Events are read by readAvailable(), called both by the
 * socket notifier and at the start of each query, so an answer takes in what has already arrived
 * even if the event loop has not run. Dispatching there calls onIdled() and onResumed(); a failure
 * goes to lose(), after which the connection is no longer read.
 */
#include "WaylandIdleProbe.h"

#include "ext-idle-notify-v1-client-protocol.h"

#include <QDeadlineTimer>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <wayland-client.h>

// The C callbacks libwayland calls while events are dispatched. Their data pointer is the probe
// for the registry and the notification, but a bool for the sync callback.
struct WaylandIdleListeners
{
    static void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
    {
        auto* probe = static_cast<WaylandIdleProbe*>(data);
        // Only the first seat announced is bound, so input on further seats does not count.
        if (!probe->m_seat && std::strcmp(interface, wl_seat_interface.name) == 0)
            probe->m_seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        else if (!probe->m_notifier && std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0)
            probe->m_notifier = static_cast<ext_idle_notifier_v1*>(
                wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
    }
    // Ignored, but libwayland calls through the listener table for this event, so the entry has to
    // be filled.
    static void globalRemove(void*, wl_registry*, uint32_t) {}
    static void idled(void* data, ext_idle_notification_v1*)
    {
        static_cast<WaylandIdleProbe*>(data)->onIdled();
    }
    static void resumed(void* data, ext_idle_notification_v1*)
    {
        static_cast<WaylandIdleProbe*>(data)->onResumed();
    }
    static void syncDone(void* data, wl_callback* callback, uint32_t)
    {
        *static_cast<bool*>(data) = true;
        wl_callback_destroy(callback);
    }

    static constexpr wl_registry_listener registry{&global, &globalRemove};
    static constexpr ext_idle_notification_v1_listener notification{&idled, &resumed};
    static constexpr wl_callback_listener sync{&syncDone};
};

namespace {

// A round trip that gives up after the time-out instead of waiting for a
// compositor that does not answer.
bool roundTrip(wl_display* display, std::chrono::milliseconds timeout)
{
    bool done = false;
    wl_callback* callback = wl_display_sync(display);
    wl_callback_add_listener(callback, &WaylandIdleListeners::sync, &done);
    // One deadline covers the whole loop, so other events do not restart the time-out: with 200 ms
    // allowed and an event after 150, the next wait is at most 50.
    const QDeadlineTimer deadline(timeout.count());
    while (!done) {
        while (wl_display_prepare_read(display) != 0) {
            if (wl_display_dispatch_pending(display) < 0)
                return false;
        }
        // The dispatch above may already have run syncDone(). The read was prepared by then and
        // has to be cancelled before leaving.
        if (done) {
            wl_display_cancel_read(display);
            break;
        }
        wl_display_flush(display);
        pollfd readable{wl_display_get_fd(display), POLLIN, 0};
        if (poll(&readable, 1, static_cast<int>(deadline.remainingTime())) <= 0) {
            wl_display_cancel_read(display);
            break;
        }
        if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0)
            return false;
    }
    // syncDone() has not run, so the callback still exists and points at the local done; a late
    // answer would write to a variable that is gone.
    if (!done)
        wl_callback_destroy(callback);
    return done;
}

} // namespace

std::unique_ptr<WaylandIdleProbe> WaylandIdleProbe::open(const QString& displayName,
                                                         std::chrono::milliseconds idleAfter,
                                                         std::chrono::milliseconds answerTimeout,
                                                         QString& whyNot)
{
    std::unique_ptr<WaylandIdleProbe> probe(new WaylandIdleProbe);
    const QByteArray name = displayName.toLocal8Bit();
    probe->m_display = wl_display_connect(name.isEmpty() ? nullptr : name.constData());
    if (!probe->m_display) {
        whyNot = QStringLiteral("cannot connect to the Wayland display %1").arg(displayName);
        return nullptr;
    }
    probe->m_displayName = displayName;
    probe->m_idleAfter = idleAfter;
    probe->m_registry = wl_display_get_registry(probe->m_display);
    wl_registry_add_listener(probe->m_registry, &WaylandIdleListeners::registry, probe.get());
    // The compositor announces its globals before it answers the sync, so afterwards a null
    // m_notifier or m_seat means it was not offered. On each early return the destructor releases
    // what was created so far.
    if (!roundTrip(probe->m_display, answerTimeout)) {
        whyNot = QStringLiteral("the compositor gave no answer within %1 ms").arg(answerTimeout.count());
        return nullptr;
    }
    if (!probe->m_notifier) {
        whyNot = QStringLiteral("the compositor does not offer ext-idle-notify-v1");
        return nullptr;
    }
    if (!probe->m_seat) {
        whyNot = QStringLiteral("the compositor offers no seat");
        return nullptr;
    }
    probe->m_notification = ext_idle_notifier_v1_get_idle_notification(
        probe->m_notifier, static_cast<uint32_t>(idleAfter.count()), probe->m_seat);
    ext_idle_notification_v1_add_listener(probe->m_notification, &WaylandIdleListeners::notification,
                                          probe.get());
    // EAGAIN only means that the socket's buffer is full; the rest of the request goes out with a
    // later flush in readAvailable().
    if (wl_display_flush(probe->m_display) < 0 && errno != EAGAIN) {
        whyNot = QStringLiteral("the compositor closed the connection");
        return nullptr;
    }
    probe->m_readable =
        std::make_unique<QSocketNotifier>(wl_display_get_fd(probe->m_display), QSocketNotifier::Read);
    // The raw pointer holds because the probe owns the notifier and the destructor deletes it
    // first.
    WaylandIdleProbe* self = probe.get();
    QObject::connect(probe->m_readable.get(), &QSocketNotifier::activated, probe->m_readable.get(),
                     [self] { self->readAvailable(); });
    return probe;
}

WaylandIdleProbe::~WaylandIdleProbe()
{
    // The notifier goes before the socket it watches is closed, and the protocol objects go before
    // the connection they belong to.
    m_readable.reset();
    if (!m_display)
        return;
    if (m_notification)
        ext_idle_notification_v1_destroy(m_notification);
    if (m_notifier)
        ext_idle_notifier_v1_destroy(m_notifier);
    if (m_seat)
        wl_seat_destroy(m_seat);
    if (m_registry)
        wl_registry_destroy(m_registry);
    wl_display_flush(m_display);
    wl_display_disconnect(m_display);
}

QString WaylandIdleProbe::description() const
{
    return QStringLiteral("the Wayland compositor's idle notification (ext-idle-notify-v1 on %1)")
        .arg(m_displayName.isEmpty() ? QStringLiteral("the default display") : m_displayName);
}

// Keeps the first reason only. The notifier is disabled rather than deleted, since this can run
// inside its own signal; the connection is closed in the destructor.
void WaylandIdleProbe::lose(const QString& why)
{
    if (m_lost)
        return;
    m_lost = true;
    m_lossReason = why;
    // A closed connection stays readable: stop listening to it.
    if (m_readable)
        m_readable->setEnabled(false);
}

bool WaylandIdleProbe::readAvailable()
{
    if (m_lost)
        return false;
    const QString closed = QStringLiteral("the compositor closed the connection");
    // A nonzero result means events are still queued; they must be dispatched before a read can be
    // prepared. Each prepared read is then either carried out or cancelled.
    while (wl_display_prepare_read(m_display) != 0) {
        if (wl_display_dispatch_pending(m_display) < 0) {
            lose(closed);
            return false;
        }
    }
    wl_display_flush(m_display);
    pollfd readable{wl_display_get_fd(m_display), POLLIN, 0};
    // The zero time-out keeps this from blocking. A hang-up also makes poll() return above 0, and
    // the read then fails and reports the loss.
    if (poll(&readable, 1, 0) > 0) {
        if (wl_display_read_events(m_display) < 0) {
            lose(closed);
            return false;
        }
    } else {
        wl_display_cancel_read(m_display);
    }
    if (wl_display_dispatch_pending(m_display) < 0 || wl_display_get_error(m_display) != 0) {
        lose(wl_display_get_error(m_display) == EPROTO ? QStringLiteral("the compositor reported an error")
                                                       : closed);
        return false;
    }
    return true;
}

void WaylandIdleProbe::onIdled()
{
    m_idle = true;
    m_idledAt.start();
}

// The flag outlives the event. If input comes 100 ms after a query, the seat falls idle again at
// 1100 and the next query comes at 1200, m_idle is true but the input is still reported.
void WaylandIdleProbe::onResumed()
{
    m_idle = false;
    m_resumedSinceQuery = true;
}

std::optional<bool> WaylandIdleProbe::inputSinceLastQuery()
{
    if (!readAvailable())
        return std::nullopt;
    // Not idle now means input within the last idleAfter, one tick.
    const bool input = m_resumedSinceQuery || !m_idle;
    m_resumedSinceQuery = false;
    return input;
}

std::optional<std::chrono::milliseconds> WaylandIdleProbe::idleTime()
{
    if (!readAvailable())
        return std::nullopt;
    if (!m_idle)
        return std::chrono::milliseconds(0);
    // "Idled" arrives once idleAfter has already passed, so that time is added: with 1000 ms asked
    // for and the event handled 2500 ms ago, the answer is 3500.
    return m_idleAfter + std::chrono::milliseconds(m_idledAt.elapsed());
}
