/*
 * Answers the system time through Qt; the single object holds no state, so threads can share it
 * freely.
 */
#include "console/base/Clock.h"

namespace tw {
namespace {

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 nowSeconds() const override { return QDateTime::currentSecsSinceEpoch(); }
};

} // namespace

const Clock& systemClock()
{
    static const SystemClock clock;
    return clock;
}

} // namespace tw
