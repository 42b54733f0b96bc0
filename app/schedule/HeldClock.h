#pragma once

#include "Clock.h"

// A clock that keeps one reading: the day and the time asked of it come
// from the same moment, which may be one still to come.
class HeldClock final : public Clock
{
public:
    explicit HeldClock(QDateTime moment) : m_moment(std::move(moment)) {}
    QDateTime now() const override { return m_moment; }

private:
    QDateTime m_moment;
};
