#pragma once
// Runs one of the account tools (useradd, chpasswd, ...) found on PATH or in
// the system's folders (/usr/sbin, /usr/bin, /sbin, /bin), from an argument
// vector, never through a shell. Secrets travel on standard input only;
// standard output and error go to /dev/null, so nothing the tool prints
// reaches a log or an error text. Blocks until the tool ends.

#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"

namespace tw::accounts {

// The tool's exit status (0 to 255). A tool that cannot be started fails
// with ERROR_FILE_NOT_FOUND (2); one ended by a signal with
// ERROR_GEN_FAILURE (31).
Result<int> runTool(const std::vector<std::string>& argv, std::string_view input = {});

} // namespace tw::accounts
