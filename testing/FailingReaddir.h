#pragma once
// A directory listing that fails part way in a program a test starts: the
// program runs with the failing-readdir library preloaded, and readdir() on
// `folder` (its canonical path) fails with EIO where it would return the
// entry named `entry` (empty: the second entry other than "." and "..") and
// at every later call of that listing.

#include <string>
#include <vector>

namespace tw::testsupport {

// "NAME=value" entries that give a child program that listing.
std::vector<std::string> failingReaddirEnvironment(const std::string& folder, const std::string& entry = {});

} // namespace tw::testsupport
