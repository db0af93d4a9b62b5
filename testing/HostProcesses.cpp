#include "testing/HostProcesses.h"

#include "platform/posix/ReadAll.h"
#include "platform/posix/UniqueFd.h"

#include <fcntl.h>

#include <filesystem>
#include <sstream>
#include <string>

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
    if (nameEnd == std::string::npos)
        return std::nullopt;
    HostProcess process;
    process.pid = pid;
    std::istringstream fields(stat.substr(nameEnd + 1));
    if (!(fields >> process.state >> process.parent >> process.group))
        return std::nullopt;
    return process;
}

std::vector<HostProcess> hostProcesses()
{
    std::vector<HostProcess> processes;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (const std::optional<HostProcess> process = hostProcess(static_cast<pid_t>(std::stol(name))))
            processes.push_back(*process);
    }
    return processes;
}

} // namespace tw::testsupport
