/*
 * Reads processes from the text files under /proc and changes their limits with prlimit.
 * hostProcess parses one stat file, and both the list of all processes and the measure of
 * processor time are built on it. A process may end at any moment, so a failed read or parse of
 * its stat file gives nothing and not an error. The two address space functions belong together:
 * the second undoes the first.
 */
#include "testing/HostProcesses.h"

#include "platform/posix/ReadAll.h"
#include "platform/posix/UniqueFd.h"

#include <fcntl.h>
#include <sys/resource.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace tw::testsupport {

std::optional<HostProcess> hostProcess(pid_t pid)
{
    // A read fails when the process ended after the open.
    const UniqueFd file(::open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC));
    std::string stat;
    if (!file.isValid() || !readWhole(file.get(), stat, 512))
        return std::nullopt;
    // "pid (name) state ppid pgrp ...": the name may hold anything, even ')'.
    const std::size_t nameEnd = stat.rfind(')');
    // Searching from the end copes with such names: "7 (a) b) S 1 7" leaves " S 1 7" to parse.
    if (nameEnd == std::string::npos)
        return std::nullopt;
    HostProcess process;
    process.pid = pid;
    std::istringstream fields(stat.substr(nameEnd + 1));
    if (!(fields >> process.state >> process.parent >> process.group))
        return std::nullopt;
    // Session, terminal, its group, flags and four fault counts come before
    // the user and system times.
    std::string skipped;
    // A line that ends too early leaves the stream failed, which the check after the two times
    // catches.
    for (int field = 0; field < 8; ++field)
        fields >> skipped;
    unsigned long long user = 0;
    unsigned long long system = 0;
    if (!(fields >> user >> system))
        return std::nullopt;
    process.cpuTicks = user + system;
    return process;
}

std::optional<unsigned long long> cpuTicksOver(pid_t pid, std::chrono::milliseconds span)
{
    const std::optional<HostProcess> before = hostProcess(pid);
    std::this_thread::sleep_for(span);
    const std::optional<HostProcess> after = hostProcess(pid);
    // Both readings are needed for a difference, so a process that ends during the sleep gives
    // nothing.
    if (!before || !after)
        return std::nullopt;
    return after->cpuTicks - before->cpuTicks;
}

int lowestFreeDescriptor(pid_t pid)
{
    std::set<int> open;
    std::error_code error;
    // If the folder cannot be opened, the loop has no turns and the result is 0.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error))
        open.insert(std::stoi(entry.path().filename().string()));
    int free = 0;
    // With 0, 1, 2 and 5 open this stops at 3, the first gap, and not at 6.
    while (open.contains(free))
        ++free;
    return free;
}

bool leaveNoRoomForAThread(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    rlim_t mapped = 0;
    for (std::string line; mapped == 0 && std::getline(status, line);) {
        // The kernel gives VmSize in kB, hence the factor: 2048 kB become 2097152 bytes.
        if (line.starts_with("VmSize:"))
            mapped = static_cast<rlim_t>(std::stoull(line.substr(7))) * 1024;
    }
    // A process that is gone, or a zombie, which has no memory left, shows no VmSize.
    if (mapped == 0) {
        errno = ESRCH;
        return false;
    }
    // At 100 MiB mapped the soft limit becomes 102 MiB. The hard limit stays unlimited, so that
    // the soft one can be raised again later without privilege.
    const rlimit tight { mapped + (2u << 20), RLIM_INFINITY };
    return ::prlimit(pid, RLIMIT_AS, &tight, nullptr) == 0;
}

bool liftAddressSpaceLimit(pid_t pid)
{
    const rlimit open { RLIM_INFINITY, RLIM_INFINITY };
    return ::prlimit(pid, RLIMIT_AS, &open, nullptr) == 0;
}

std::vector<HostProcess> hostProcesses()
{
    std::vector<HostProcess> processes;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        // Only names made of digits are processes; /proc also holds entries such as "meminfo" and
        // "self".
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (const std::optional<HostProcess> process = hostProcess(static_cast<pid_t>(std::stol(name))))
            processes.push_back(*process);
    }
    return processes;
}

} // namespace tw::testsupport
