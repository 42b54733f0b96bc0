#pragma once

#include <QObject>

#include <array>
#include <csignal>

class QSocketNotifier;

// Turns the signals that ask a program to end (SIGTERM: a kill or the
// system shutting down; SIGINT: Ctrl+C; SIGHUP: the session logging out)
// into a Qt signal delivered in the event loop, so the program can end
// through its normal quit path. The handler only writes the signal's number
// into a pipe of its own. One watcher at a time; the previous handlers come
// back when it goes.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the signals could not be taken over (kept their defaults).
    bool isWatching() const { return m_notifier != nullptr; }

    static constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};

signals:
    void received(int signalNumber);

private:
    void readPipe();

    std::array<int, 2> m_pipe{-1, -1};
    QSocketNotifier* m_notifier = nullptr;
    std::array<struct sigaction, kSignals.size()> m_previous{};
};
