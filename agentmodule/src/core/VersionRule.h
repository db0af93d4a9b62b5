#pragma once
// The module's version rule at load time. The version to compare with the
// module's own "0.01" is the bootstrap parameter when the loader passed one,
// else $<module>::XS_VERSION when that variable exists and is defined, else
// $<module>::VERSION when it exists; without any of them nothing is checked.
// A value found must be defined and equal "0.01" as text (0.010 is refused
// although it is numerically equal); an undefined XS_VERSION (declared but
// never set) falls through to VERSION. Pure.

#include <optional>
#include <string>
#include <string_view>

namespace tw::quenra {

inline constexpr std::string_view kModuleVersion = "0.01";

// One place a version may come from: absent (`exists` false), or present
// with a value (`text` empty when the value is undefined).
struct VersionSource {
    bool exists = false;
    std::optional<std::string> text;
};

struct VersionSources {
    VersionSource parameter; // the bootstrap's second argument
    VersionSource xsVersion; // $<module>::XS_VERSION
    VersionSource version; // $<module>::VERSION
};

// Nothing when the module may load; otherwise the message the bootstrap dies
// with: "<module> object version 0.01 does not match $<module>::VERSION 0.010",
// or "... does not match bootstrap parameter 0.02". An undefined value is
// written as the empty text.
std::optional<std::string> CheckModuleVersion(std::string_view module, const VersionSources& sources);

} // namespace tw::quenra
