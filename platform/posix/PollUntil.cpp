#include "platform/posix/PollUntil.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace tw {

int pollUntil(int fd, short events, std::chrono::steady_clock::time_point deadline)
{
    pollfd entry { fd, events, 0 };
    return pollUntil(std::span<pollfd>(&entry, 1), deadline);
}

int pollUntil(std::span<pollfd> entries, std::chrono::steady_clock::time_point deadline)
{
    using namespace std::chrono;
    for (;;) {
        int wait = -1;
        if (deadline != steady_clock::time_point::max()) {
            const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
            wait = static_cast<int>(std::clamp<std::int64_t>(left, 0, 0x7fffffff));
        }
        const int ready = ::poll(entries.data(), static_cast<nfds_t>(entries.size()), wait);
        if (ready >= 0 || errno != EINTR)
            return ready;
    }
}

} // namespace tw
