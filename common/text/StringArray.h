#pragma once
// The string array the whole system declares for lines of text: scripts,
// replies, reports, definition files and log entries. UTF-8 elements.

#include <string>
#include <vector>

namespace tw::text {

using CStringArrayEx = std::vector<std::string>;

} // namespace tw::text
