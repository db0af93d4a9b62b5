#pragma once
// The host's processes as /proc shows them, for tests that look for what a
// program they started has started in turn, or whether a process has ended.

#include <sys/types.h>

#include <optional>
#include <vector>

namespace tw::testsupport {

// What /proc/<pid>/stat says of a process.
struct HostProcess {
    pid_t pid = 0;
    char state = 0; // 'Z' for a zombie no one has reaped yet
    pid_t parent = 0;
    pid_t group = 0;
};

// The process `pid` as it is now; nothing when it is gone.
std::optional<HostProcess> hostProcess(pid_t pid);
// Every process of the host; one that ends while the list is read is left
// out.
std::vector<HostProcess> hostProcesses();

} // namespace tw::testsupport
