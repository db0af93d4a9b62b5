#pragma once
// The host's processes as /proc shows them, for tests that look for what a
// program they started has started in turn, or whether a process has ended,
// and what a server process spends while it waits.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <vector>

namespace tw::testsupport {

// What /proc/<pid>/stat says of a process.
struct HostProcess {
    pid_t pid = 0;
    char state = 0; // 'Z' for a zombie no one has reaped yet
    pid_t parent = 0;
    pid_t group = 0;
    unsigned long long cpuTicks = 0; // user and system time, in clock ticks
};

// The process `pid` as it is now; nothing when it is gone.
std::optional<HostProcess> hostProcess(pid_t pid);
// Every process of the host; one that ends while the list is read is left
// out.
std::vector<HostProcess> hostProcesses();
// The processor time, in clock ticks (sysconf(_SC_CLK_TCK) a second), that
// the process `pid` spends over the next `span`: a measure of its work, not
// of the time taken; nothing when it is gone.
std::optional<unsigned long long> cpuTicksOver(pid_t pid, std::chrono::milliseconds span);
// The lowest descriptor number the process `pid` has free: with its
// RLIMIT_NOFILE set to it, the process can open no further descriptor.
int lowestFreeDescriptor(pid_t pid);
// Limits the address space of the process `pid` (RLIMIT_AS) to what it
// maps now and 2 MiB more: room for small allocations, none for a new
// thread's stack, so that its next thread is refused as on a machine out of
// memory; false (errno set) when the limit could not be set.
bool leaveNoRoomForAThread(pid_t pid);
// Lifts that limit again; false (errno set) when it could not be lifted.
bool liftAddressSpaceLimit(pid_t pid);

} // namespace tw::testsupport
