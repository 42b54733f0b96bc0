#pragma once

#include "InputProbe.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QStringList>

#include <memory>

// A desktop service on the session bus that tells how many milliseconds
// the session has been idle.
struct DBusIdleService
{
    QString title;     // what kelvara calls it
    QString service;   // bus name
    QStringList paths; // object paths tried in this order
    QString interface; // D-Bus interface
    QString method;    // takes no arguments, answers the idle time
    QString signature; // the one answer type accepted: "t" or "u"
};

// GNOME's idle monitor (Mutter): GetIdletime, milliseconds as "t".
DBusIdleService GnomeIdleMonitor();
// The freedesktop screen saver service of KDE and others:
// GetSessionIdleTime as "u". KDE answers in milliseconds; a service that
// answers in seconds only ever looks busy, never idle.
DBusIdleService FreedesktopScreenSaver();

// Reads a service's idle time at every query. Input happened since the
// previous reading when the idle time is no longer than the time from the
// start of the previous call to the end of this one: the widest the gap
// between the two readings can have been, so that input during a call's
// round trip is never missed. Calls block for at most the given time-out, well under
// the activity tick; a time-out leaves that query unanswered, and three in
// a row, an error, an answer of another type or the service leaving the
// bus lose the source.
class DBusIdleProbe final : public InputProbe
{
public:
    static constexpr int MaxTimeoutsInARow = 3;

    // Opens the source when the service answers with an idle time;
    // otherwise returns nothing and says why in whyNot.
    static std::unique_ptr<DBusIdleProbe> open(const QDBusConnection& bus, const DBusIdleService& service,
                                               std::chrono::milliseconds callTimeout, QString& whyNot);

    std::optional<bool> inputSinceLastQuery() override;
    std::optional<std::chrono::milliseconds> idleTime() override;
    bool isAlive() const override { return !m_lost; }
    QString description() const override;
    QString lossReason() const override { return m_lossReason; }

private:
    DBusIdleProbe(const QDBusConnection& bus, const DBusIdleService& service, const QString& path,
                  std::chrono::milliseconds callTimeout);

    enum class Outcome
    {
        Answered,
        TimedOut,
        NoObject, // nothing answers at this object path
        Failed
    };
    // One call; on an answer sets idle.
    Outcome read(std::chrono::milliseconds& idle, QString& failure);

    QDBusConnection m_bus;
    DBusIdleService m_service;
    QString m_path;
    std::chrono::milliseconds m_callTimeout;
    QElapsedTimer m_clock;
    qint64 m_previousCallStart = 0; // of the reading the next query compares with
    int m_timeoutsInARow = 0;
    bool m_lost = false;
    QString m_lossReason;
};
