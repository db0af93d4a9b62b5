#pragma once
// Comparing and searching string arrays. Equality is the exact comparison of
// the texts unless a name says NoCase. Pure and thread-safe.

#include "common/text/StringArray.h"

#include <optional>
#include <string>
#include <string_view>

namespace tw::text {

// Same count, and every element of `other` equals some element of `lines`
// (order and repetitions are not compared).
bool IsEqualUnordered(const CStringArrayEx& lines, const CStringArrayEx& other);
// Same count and equal element by element.
bool IsEqualOrdered(const CStringArrayEx& lines, const CStringArrayEx& other);

// Some element contains `text`.
bool ArrayContainsText(const CStringArrayEx& lines, std::string_view text);
bool ArrayContains(const CStringArrayEx& lines, std::string_view text);
bool ArrayContainsNoCase(const CStringArrayEx& lines, std::string_view text);
// Index of the first element equal to `text`, or -1.
int ArrayFind(const CStringArrayEx& lines, std::string_view text);
int ArrayFindNoCase(const CStringArrayEx& lines, std::string_view text);

// The rest of the first element that starts with `prefix`; nothing when none does.
std::optional<std::string> FindValueByPrefix(const CStringArrayEx& lines, std::string_view prefix);

} // namespace tw::text
