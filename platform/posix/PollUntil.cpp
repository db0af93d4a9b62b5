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
            // Rounded up, so that a fraction of a millisecond left is waited
            // for; a wait beyond poll's range is made in several polls.
            const auto left = ceil<milliseconds>(deadline - steady_clock::now()).count();
            wait = static_cast<int>(std::clamp<std::int64_t>(left, 0, 0x7fffffff));
        }
        const int ready = ::poll(entries.data(), static_cast<nfds_t>(entries.size()), wait);
        if (ready > 0 || (ready < 0 && errno != EINTR))
            return ready;
        if (ready == 0 && steady_clock::now() >= deadline)
            return 0;
    }
}

} // namespace tw
