#include "platform/posix/SyncEvent.h"

#include "platform/posix/PollUntil.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace tw {

namespace {

// now + timeout, held at the clock's last instant, which pollUntil takes as
// no end, where the sum would pass it (a wait of centuries, or without end).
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
    const auto deadline = deadlineAfter(timeout);
    for (;;) {
        if (pollUntil(m_fd.get(), POLLIN, deadline) <= 0)
            return false;
        if (m_reset == Reset::Manual)
            return true;
        // Of several waiters woken together, the one whose read takes the
        // counter wins; the others wait again.
        std::uint64_t count = 0;
        if (::read(m_fd.get(), &count, sizeof count) == sizeof count)
            return true;
    }
}

} // namespace tw
