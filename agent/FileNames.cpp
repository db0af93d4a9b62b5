/*
 * Runs a name through a row of tests and returns it unchanged or the first reason against it,
 * without touching the file system.
 */
#include "agent/FileNames.h"

namespace tw::agent {

Result<std::string> CheckedFileName(const std::string& name)
{
    constexpr std::size_t kMaxNameBytes = 255;
    const auto refuse = [&](const char* why) { return Status::error("Refused file name \"" + name + "\": " + why); };
    if (name.empty())
        return refuse("empty");
    if (name.size() > kMaxNameBytes)
        return refuse("too long");
    if (name.find_first_of("/\\") != std::string::npos)
        return refuse("it names a folder");
    if (name == "." || name.find("..") != std::string::npos)
        return refuse("it holds \"..\"");
    // Unsigned, so that bytes from 0x80 up, as in UTF-8 names, do not turn negative and count as
    // control characters.
    for (const unsigned char c : name) {
        if (c < 0x20 || c == 0x7F)
            return refuse("it holds a control character");
    }
    return name;
}

} // namespace tw::agent
