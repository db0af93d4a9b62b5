#pragma once
// %NAME% references in a text, expanded as ExpandEnvironmentStrings does:
// every %NAME% whose NAME the lookup knows is replaced by its value; any
// other "%" stays as it is, and a "%" that does not start a known reference
// may end an unknown one and start the next ("%NOPE%HOME%" keeps "%NOPE"
// and expands "%HOME%"). An empty name ("%%") is never looked up. Pure
// apart from what the lookup does.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tw::text {

// The value of a variable; nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

std::string ExpandEnvironmentReferences(std::string_view text, const EnvironmentLookup& lookup);

} // namespace tw::text
