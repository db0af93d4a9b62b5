#pragma once
// The whole text of a small file named by its path: a /proc or /sys entry, a
// mount table, a control group's file. Any thread.

#include <filesystem>
#include <string>

namespace tw {

// The file's bytes; empty when it cannot be opened, and what was read before
// a read that failed.
std::string readFileText(const std::filesystem::path& path);

} // namespace tw
