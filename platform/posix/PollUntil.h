#pragma once
// Waits until a descriptor has one of `events`, at most until `deadline`
// (time_point::max(): for as long as it takes). A wait a signal interrupts
// goes on for what is left of it, so that a stream of signals does not keep
// a silent peer waited for without end, nor end a wait early as if its time
// had passed. poll's result: above 0 when ready, 0 once the deadline has
// passed, -1 on an error (errno says which).

#include <poll.h>

#include <chrono>
#include <span>

namespace tw {

int pollUntil(int fd, short events, std::chrono::steady_clock::time_point deadline);
// The same wait for several descriptors at once; their revents tell which.
int pollUntil(std::span<pollfd> entries, std::chrono::steady_clock::time_point deadline);

} // namespace tw
