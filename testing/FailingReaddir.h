#pragma once
// A directory listing that fails part way in a program a test starts: the
// program runs with the failing-readdir library preloaded, and readdir() on
// `folder` (its canonical path) fails with EIO where it would return the
// entry named `entry` (empty: the second entry other than "." and "..") and
// at every later call of that listing.
//
// A test of code in its own program runs itself again that way: the test
// program, given only the test by its filter, in a child
// (runSelfWithFailingReaddir); the test sees that it is that child when
// failingReaddirFolder() names the folder.

#include <optional>
#include <string>
#include <vector>

namespace tw::testsupport {

// "NAME=value" entries that give a child program that listing.
std::vector<std::string> failingReaddirEnvironment(const std::string& folder, const std::string& entry = {});

// The folder whose listing fails in this program; none outside such a child.
std::optional<std::string> failingReaddirFolder();

// Runs this test program to its end, with "--gtest_filter=`testName`", the
// failing listing of `folder` and the `settings` ("NAME=value") in its
// environment; returns its exit code (-1 when it ended by a signal, as a
// crash does).
int runSelfWithFailingReaddir(
    const std::string& testName, const std::string& folder, const std::vector<std::string>& settings = {});

} // namespace tw::testsupport
