#pragma once
// The lines of /proc/<pid>/mountinfo as the mounts they describe:
//   id parent major:minor root mount-point options [optional...] - type source super-options
// The kernel parts the fields by single blanks and writes a blank, tab, line
// end or backslash inside a field as an octal escape ("\040"), so only a
// blank parts them: a form feed, vertical tab or carriage return in a path
// stands in it as it is. Pure; any thread.

#include <string>
#include <string_view>
#include <vector>

namespace tw {

// One mount, its fields' escapes decoded.
struct MountInfoLine {
    std::string device; // "8:1"
    std::string mountPoint;
    std::string fileSystem;
    std::string source;
};

// The mounts of a mountinfo text in its order; malformed lines are left out.
std::vector<MountInfoLine> mountInfoLines(std::string_view text);

} // namespace tw
