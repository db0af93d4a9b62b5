#pragma once
// The facts of the local system that reports and the machine identity name:
// computer name, user name, operating system and processor.

#include <string>
#include <string_view>

#include "platform/hostinfo/ProcessorFacts.h"

namespace tw::hostinfo {

struct SystemFacts {
    std::string computerName; // the kernel's node name (uname -n)
    std::string userName; // the account of the process's effective user
    std::string operatingSystem; // operatingSystemText of this system
    ProcessorFacts processor;

    // Read afresh on every call; thread-safe.
    static SystemFacts local();
};

// The distribution's name from os-release text: PRETTY_NAME, else NAME and
// VERSION, else "Linux"; quotes and backslash escapes removed.
std::string distributionName(std::string_view osRelease);
// "<distribution> (<kernel name> <kernel release>)", such as
// "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0-18-amd64)".
std::string operatingSystemText(
    std::string_view osRelease, std::string_view kernelName, std::string_view kernelRelease);

} // namespace tw::hostinfo
