#include "agent/StopEvent.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace tw::agent {

StopEvent::StopEvent()
    : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

void StopEvent::Set()
{
    // The counter is never read, so the event stays readable once written.
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(m_fd.get(), &one, sizeof one);
}

bool StopEvent::IsSet() const
{
    pollfd entry { m_fd.get(), POLLIN, 0 };
    return ::poll(&entry, 1, 0) > 0;
}

} // namespace tw::agent
