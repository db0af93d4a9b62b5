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

StopEvent::~StopEvent()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void StopEvent::Set()
{
    // The counter is never read, so the event stays readable once written.
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(m_fd, &one, sizeof one);
}

bool StopEvent::IsSet() const
{
    pollfd entry { m_fd, POLLIN, 0 };
    return ::poll(&entry, 1, 0) > 0;
}

} // namespace tw::agent
