#pragma once
// A clock that tells the local time it was last set to.

#include "console/base/Clock.h"

namespace tw::definitions::test {

class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime now)
        : m_now(std::move(now))
    {
    }
    QDateTime now() const override { return m_now; }
    void Set(QDateTime now) { m_now = std::move(now); }

private:
    QDateTime m_now;
};

} // namespace tw::definitions::test
