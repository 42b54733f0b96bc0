#pragma once

#include "InputProbe.h"

#include <QElapsedTimer>

#include <memory>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct ext_idle_notifier_v1;
struct ext_idle_notification_v1;
class QSocketNotifier;

// The compositor's idle notification (ext-idle-notify-v1) on a Wayland
// connection of its own. The compositor says "idled" once the seat has
// been quiet for the time asked for (one activity tick) and "resumed" at
// the next input; both arrive through the event loop when the connection
// becomes readable, so the source costs no timer and no thread.
class WaylandIdleProbe final : public InputProbe
{
public:
    // Connects to the display named (a socket name or path; empty:
    // $WAYLAND_DISPLAY) and asks to hear of idle spells of idleAfter.
    // Returns nothing, and says why in whyNot, when the compositor cannot
    // be reached, does not answer within answerTimeout, or offers no seat
    // or no idle notifier.
    static std::unique_ptr<WaylandIdleProbe> open(const QString& displayName,
                                                  std::chrono::milliseconds idleAfter,
                                                  std::chrono::milliseconds answerTimeout, QString& whyNot);
    ~WaylandIdleProbe() override;

    std::optional<bool> inputSinceLastQuery() override;
    std::optional<std::chrono::milliseconds> idleTime() override;
    bool isAlive() const override { return !m_lost; }
    QString description() const override;
    QString lossReason() const override { return m_lossReason; }

private:
    WaylandIdleProbe() = default;
    // Reads what the compositor has sent without waiting and handles it;
    // false when the connection is lost.
    bool readAvailable();
    void lose(const QString& why);
    void onIdled();
    void onResumed();

    friend struct WaylandIdleListeners;

    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    wl_seat* m_seat = nullptr;
    ext_idle_notifier_v1* m_notifier = nullptr;
    ext_idle_notification_v1* m_notification = nullptr;
    std::unique_ptr<QSocketNotifier> m_readable;
    QString m_displayName;
    std::chrono::milliseconds m_idleAfter{0};
    bool m_idle = false;              // quiet for idleAfter or longer
    bool m_resumedSinceQuery = false; // input ended an idle spell since the last query
    QElapsedTimer m_idledAt;          // when the compositor said "idled"
    bool m_lost = false;
    QString m_lossReason;
};
