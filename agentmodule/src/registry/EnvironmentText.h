#pragma once
// ExpandEnvironmentText: what ExpandEnvironmentStrings does with a text.
// Every %NAME% whose NAME is a variable of the process's environment is
// replaced by the variable's value; any other "%" stays as it is, and a "%"
// that does not start a known reference may end an unknown one and start
// the next ("%NOPE%HOME%" keeps "%NOPE" and expands "%HOME%"). Names compare
// as the environment does (with case). Reads the environment; safe from any
// thread that does not change the environment at the same time.

#include <string>
#include <string_view>

namespace tw::quenra::registry {

std::string ExpandEnvironmentText(std::string_view text);

} // namespace tw::quenra::registry
