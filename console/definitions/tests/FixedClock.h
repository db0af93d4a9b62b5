#pragma once
// A clock that tells the local time it was last set to, and a steady clock
// that moves with it unless the time is stepped.

#include "console/base/Clock.h"

namespace tw::definitions::test {

class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime now)
        : m_now(std::move(now))
    {
    }
    QDateTime now() const override { return m_now; }
    std::chrono::steady_clock::time_point steadyNow() const override
    {
        return std::chrono::steady_clock::time_point(std::chrono::milliseconds(m_now.toMSecsSinceEpoch() - m_stepped));
    }
    // Time passes on to `now`: the steady clock moves the same way.
    void Set(QDateTime now) { m_now = std::move(now); }
    // The date and time are set to `now` by hand: the steady clock stays.
    void Step(QDateTime now)
    {
        m_stepped += m_now.msecsTo(now);
        m_now = std::move(now);
    }

private:
    QDateTime m_now;
    qint64 m_stepped = 0;
};

} // namespace tw::definitions::test
