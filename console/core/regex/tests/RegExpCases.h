#pragma once
// Table rows for the regular-expression tests: a pattern, its compile
// flags, a subject and the groups the search should find.

#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

namespace tw::test {

using Span = std::pair<int, int>; // start, end; -1, -1 for a group that took no part

struct SearchCase {
    const char* pattern; // UTF-8
    std::uint32_t flags;
    const char* subject; // UTF-8; positions count UTF-16 units
    std::vector<Span> groups; // group 0 first; empty when nothing matches
};

std::ostream& operator<<(std::ostream& out, const SearchCase& row);

// Compiles `pattern` and searches `subject` from `start`; the groups found, empty when nothing matched.
std::vector<Span> SearchGroups(const char* pattern, std::uint32_t flags, const char* subject, int start = -1);

} // namespace tw::test
