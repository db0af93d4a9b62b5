#include "platform/posix/SyncEvent.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <system_error>

namespace tw {

namespace {

// Remaining milliseconds for poll(2), -1 without end. A wait longer than
// poll's int can name (about 24.8 days) is waited in steps of the longest.
int remainingMs(std::chrono::steady_clock::time_point deadline, bool endless)
{
    if (endless)
        return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(std::min<std::chrono::milliseconds::rep>(left.count(), INT_MAX)) : 0;
}

// now + timeout, held at the clock's last instant where the sum would pass
// it (a wait of centuries).
std::chrono::steady_clock::time_point deadlineAfter(std::chrono::milliseconds timeout)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point now = Clock::now();
    const auto room = std::chrono::floor<std::chrono::milliseconds>(Clock::time_point::max() - now);
    return timeout >= room ? Clock::time_point::max() : now + timeout;
}

} // namespace

SyncEvent::SyncEvent(Reset reset, bool initiallySet)
    : m_reset(reset)
    , m_fd(::eventfd(initiallySet ? 1 : 0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (!m_fd.isValid())
        throw std::system_error(errno, std::generic_category(), "eventfd");
}

void SyncEvent::set()
{
    // The counter only grows; a full counter (EAGAIN) is set already.
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(m_fd.get(), &one, sizeof one);
}

void SyncEvent::reset()
{
    std::uint64_t count = 0;
    [[maybe_unused]] const auto read = ::read(m_fd.get(), &count, sizeof count);
}

bool SyncEvent::isSet() const
{
    pollfd entry { m_fd.get(), POLLIN, 0 };
    return ::poll(&entry, 1, 0) > 0;
}

bool SyncEvent::wait(std::uint32_t timeoutMs)
{
    if (timeoutMs == kInfinite)
        return waitFor(std::chrono::milliseconds::max());
    return waitFor(std::chrono::milliseconds(timeoutMs));
}

bool SyncEvent::waitFor(std::chrono::milliseconds timeout)
{
    const bool endless = timeout == std::chrono::milliseconds::max();
    const auto deadline = endless ? std::chrono::steady_clock::time_point {} : deadlineAfter(timeout);
    for (;;) {
        pollfd entry { m_fd.get(), POLLIN, 0 };
        const int ready = ::poll(&entry, 1, remainingMs(deadline, endless));
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready > 0) {
            if (m_reset == Reset::Manual)
                return true;
            // Of several waiters woken together, the one whose read takes
            // the counter wins; the others wait again.
            std::uint64_t count = 0;
            if (::read(m_fd.get(), &count, sizeof count) == sizeof count)
                return true;
        }
        if (remainingMs(deadline, endless) == 0)
            return false;
    }
}

} // namespace tw
