#pragma once
// The names of an access mask: the rows of the rights table (27 rows, fixed
// order) whose bits are all set in the mask, joined by "," without blanks.
// Rows that share a bit are all named, and a combined row (FILE_ALL_ACCESS)
// is named beside its single bits. A mask of 0 gives the empty text.

#include <cstdint>
#include <string>

namespace tw::agentlibs::filesecurity {

std::string FormatRightsText(std::uint32_t mask);

} // namespace tw::agentlibs::filesecurity
