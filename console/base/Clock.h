#pragma once
// The console's source of "now", injectable so that code which stamps times
// can be tested with a fixed clock.

#include <QDateTime>

#include <chrono>

namespace tw {

class Clock {
public:
    virtual ~Clock() = default;
    // The current local date and time. Implementations are thread-safe.
    virtual QDateTime now() const = 0;
    // The current time in seconds since 1970 (UTC); the system clock answers
    // it without looking up the time zone, as displays do once per reply.
    virtual qint64 nowSeconds() const { return now().toSecsSinceEpoch(); }
    // A clock that only moves forward, whatever the date and time are set
    // to meanwhile: how long ago something happened is measured on it.
    virtual std::chrono::steady_clock::time_point steadyNow() const { return std::chrono::steady_clock::now(); }
};

// The system clock in local time; one process-wide object, thread-safe.
const Clock& systemClock();

} // namespace tw
