#pragma once
// Multi-strings: entries each ended by NUL, then one more NUL. The library
// returns them in buffers from malloc, which callers free with
// ODBCFreeString; it reads callers' record and value lists in the same form.

#include <string>
#include <string_view>
#include <vector>

namespace tw::odbc {

// A new multi-string of `entries` (each cut at an embedded NUL, so the layout
// holds). Throws std::bad_alloc when memory runs out.
char* MultiStringFromArray(const std::vector<std::string>& entries);
// A new multi-string of the numbers in signed decimal.
char* NumberListFromArray(const std::vector<long>& numbers);
// A new NUL-terminated copy of `text`.
char* allocateText(std::string_view text);

// The entries of a caller's multi-string up to its empty entry (none for a
// null pointer or a list that starts with NUL).
std::vector<std::string_view> readMultiString(const char* list);

} // namespace tw::odbc
