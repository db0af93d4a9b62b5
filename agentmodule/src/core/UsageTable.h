#pragma once
// The usage table of the module: every Perl name the module registers in the
// package Quenra, with the argument list of its usage text and the rule by
// which a call's argument count is accepted. The table is data, read-only,
// and may be read from any thread.
//
// A usage text is "Usage: Quenra::<name><arguments>", the argument list
// exactly as the function's documentation writes it (its spacing included),
// except for names bound to an aliased function, whose text carries the bare
// name under which the script called it: "Usage: <name><arguments>".

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace tw::quenra {

enum class UsageRule {
    Exact, // the count must equal `count`
    AtLeast, // `count` or more arguments
    BareName, // Exact, with the bare name in the usage text
};

struct UsageEntry {
    std::string_view name; // without the package
    std::string_view arguments; // "(share, error)"
    int count; // arguments named (the least accepted for AtLeast)
    UsageRule rule;
    int alias; // the alias index the bound function reads; 0 for unaliased names
    std::string_view boundTo; // the name whose function this name shares; empty: its own
};

// All registered names, in registration order.
std::span<const UsageEntry> UsageTable();

// The entry of `name` (without the package), or null.
const UsageEntry* FindUsage(std::string_view name);

// Whether a call with `count` arguments passes the entry's usage check.
bool AcceptsCount(const UsageEntry& entry, std::size_t count);

// The usage text the call dies with, and the same as three parts ("Usage: "
// or "Usage: Quenra::", the name, the argument list) for callers that join
// them themselves.
std::string UsageText(const UsageEntry& entry);
std::array<std::string_view, 3> UsageTextParts(const UsageEntry& entry);

// A name whose function this build does not have dies, after its usage
// check passed, with "Quenra::<name>" and this text.
inline constexpr std::string_view kUnavailableText = " is not available in this build";

} // namespace tw::quenra
