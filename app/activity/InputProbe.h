#pragma once

#include <QString>

#include <chrono>
#include <optional>

// Where the activity watch learns whether somebody uses the computer: a
// desktop service, the display server or the compositor. Every source
// answers the same two questions; the watch asks once per tick.
class InputProbe
{
public:
    virtual ~InputProbe() = default;

    // True when a key, a mouse button or the pointer was used since the
    // previous call (the first call tells of the time since the source was
    // opened); nothing when the source could not tell this time.
    virtual std::optional<bool> inputSinceLastQuery() = 0;
    // How long nobody has used keyboard or mouse, when the source can tell.
    virtual std::optional<std::chrono::milliseconds> idleTime() = 0;
    // False once the source is gone for good (its service left the bus,
    // the compositor or the display server closed the connection).
    virtual bool isAlive() const { return true; }
    // Why the source was lost; empty while it is alive.
    virtual QString lossReason() const { return {}; }
    // What the source is, for the line kelvara writes when it chooses one.
    virtual QString description() const = 0;
};

// The last resort: every query is activity, so that no reminder is skipped
// and no break shifted on a guess.
class AlwaysActiveProbe final : public InputProbe
{
public:
    std::optional<bool> inputSinceLastQuery() override { return true; }
    std::optional<std::chrono::milliseconds> idleTime() override { return std::chrono::milliseconds(0); }
    QString description() const override
    {
        return QStringLiteral("nothing: every moment counts as activity");
    }
};
