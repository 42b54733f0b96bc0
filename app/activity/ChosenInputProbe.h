#pragma once

#include "InputProbe.h"

#include <QElapsedTimer>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// One kind of source kelvara may take its activity from.
struct InputProbeCandidate
{
    QString name; // as said when it is passed over
    // Opens the source; returns nothing and says why in whyNot when the
    // session does not offer it.
    std::function<std::unique_ptr<InputProbe>(QString& whyNot)> open;
};

// The activity source of the session: the first candidate that opens, in
// the order given, or, when none does, one that reports activity at every
// query. A source lost while kelvara runs gives way to the next candidate
// that opens. Every choice is said in one line.
class ChosenInputProbe final : public InputProbe
{
public:
    using Say = std::function<void(const QString& line)>;

    ChosenInputProbe(std::vector<InputProbeCandidate> candidates, Say say);

    std::optional<bool> inputSinceLastQuery() override;
    std::optional<std::chrono::milliseconds> idleTime() override;
    QString description() const override { return m_source->description(); }
    // The name of the candidate in use; empty once every candidate failed
    // and every moment counts as activity.
    QString sourceName() const;

private:
    // Opens the first candidate from index on; says what was chosen, or
    // that idle detection is off and why.
    void chooseFrom(std::size_t index, QStringList whyNot);
    // After a loss: drops the source and takes the next one that opens.
    void replaceLostSource();

    std::vector<InputProbeCandidate> m_candidates;
    Say m_say;
    std::unique_ptr<InputProbe> m_source;
    std::size_t m_index = 0; // of the candidate in use
    QElapsedTimer m_sinceQuery;
};
