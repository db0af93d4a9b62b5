#pragma once
// The two facts by which Windows-style callers know this computer: the
// platform version, which here is the kernel's release numbers, and the
// computer name, the first label of the host name cut to the 15 bytes a
// NetBIOS name holds, never inside a UTF-8 character. Pure functions of their
// inputs, and a reading of the local system (thread-safe).

#include <string>
#include <string_view>

namespace tw::hostinfo {

struct PlatformVersion {
    unsigned major = 0;
    unsigned minor = 0;
    unsigned build = 0;
};

// "6.1.0-18-amd64" gives 6, 1, 0; missing or malformed numbers read as 0.
PlatformVersion platformVersionFrom(std::string_view kernelRelease);
// "db-01.example.com" gives "db-01"; at most 15 bytes, whole characters.
std::string computerNameFrom(std::string_view hostName);

// The same, from uname.
PlatformVersion localPlatformVersion();
std::string localComputerName();

} // namespace tw::hostinfo
