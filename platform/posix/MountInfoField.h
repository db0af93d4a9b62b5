#pragma once
// A field of /proc/<pid>/mountinfo (or /proc/mounts) as the path or name it
// stands for: the kernel writes a blank, a tab, a line end and a backslash
// inside a field as octal escapes ("\040", "\011", "\012", "\134"), so that
// blanks can part the fields. Pure; any thread.

#include <string>
#include <string_view>

namespace tw {

// `field` with each backslash and three octal digits replaced by the byte
// they give; any other backslash is kept as it stands.
std::string mountInfoField(std::string_view field);

} // namespace tw
