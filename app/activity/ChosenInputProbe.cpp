/*
 * Forwards both activity questions to one current source and replaces that source when it dies.
 * The constructor and every loss go through the same search, which only moves forward through the
 * candidates, so one already passed over is not tried again. When the list runs out an
 * always-active source takes over, so a query finds m_source set.
 */
#include "ChosenInputProbe.h"

ChosenInputProbe::ChosenInputProbe(std::vector<InputProbeCandidate> candidates, Say say)
    : m_candidates(std::move(candidates)), m_say(std::move(say))
{
    chooseFrom(0, {});
    m_sinceQuery.start();
}

void ChosenInputProbe::chooseFrom(std::size_t index, QStringList whyNot)
{
    // The member itself is the loop counter: it stops at the chosen candidate, or ends at
    // m_candidates.size() when none opened, which sourceName() turns into an empty name.
    for (m_index = index; m_index < m_candidates.size(); ++m_index) {
        QString why;
        m_source = m_candidates[m_index].open(why);
        if (m_source && m_source->isAlive()) {
            m_say(QStringLiteral("kelvara: idle detection uses %1").arg(m_source->description()));
            return;
        }
        m_source.reset();
        whyNot << QStringLiteral("%1: %2").arg(m_candidates[m_index].name, why);
    }
    m_source = std::make_unique<AlwaysActiveProbe>();
    m_say(QStringLiteral("kelvara: idle detection is off, every moment counts as activity (%1)")
              .arg(whyNot.join(QStringLiteral("; "))));
}

QString ChosenInputProbe::sourceName() const
{
    return m_index < m_candidates.size() ? m_candidates[m_index].name : QString();
}

void ChosenInputProbe::replaceLostSource()
{
    // m_index is in range here, because the always-active fallback stays alive and so cannot be
    // lost.
    const QString lost = m_candidates[m_index].name;
    m_say(QStringLiteral("kelvara: idle detection lost %1 (%2)")
              .arg(m_source->description(), m_source->lossReason()));
    m_source.reset();
    chooseFrom(m_index + 1, {QStringLiteral("%1: lost while running").arg(lost)});
}

std::optional<bool> ChosenInputProbe::inputSinceLastQuery()
{
    if (!m_source->isAlive())
        replaceLostSource();
    std::optional<bool> input = m_source->inputSinceLastQuery();
    // The query itself can uncover the loss. With 1000 ms since the previous query, an idle time
    // of 400 from the new source means input, 5000 means none.
    if (!m_source->isAlive()) {
        replaceLostSource();
        // The new source has seen nothing since the previous query; its
        // idle time tells whether there was input in between.
        if (const std::optional<std::chrono::milliseconds> idle = m_source->idleTime())
            input = idle->count() < m_sinceQuery.elapsed();
        else
            input = std::nullopt;
    }
    m_sinceQuery.restart();
    return input;
}

std::optional<std::chrono::milliseconds> ChosenInputProbe::idleTime()
{
    if (!m_source->isAlive())
        replaceLostSource();
    return m_source->idleTime();
}
