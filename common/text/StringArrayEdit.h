#pragma once
// Filling, sorting and cleaning string arrays in place. Each function
// touches only the array it is given; thread-safe on distinct arrays.

#include "common/text/Format.h"
#include "common/text/StringArray.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace tw::text {

// Formats printf-style and appends the line; returns its index. A null or
// empty format appends an empty line.
std::size_t AddFormattedLine(CStringArrayEx& lines, const char* format, ...) TW_PRINTF_FORMAT(2, 3);
// Formats and stores the line at `index`; false, with nothing changed, when
// the index lies outside the array.
bool SetFormattedLine(CStringArrayEx& lines, std::size_t index, const char* format, ...) TW_PRINTF_FORMAT(3, 4);
// Formats and inserts the line before `index` (at the end for an index at or past the count).
void InsertFormattedLine(CStringArrayEx& lines, std::size_t index, const char* format, ...) TW_PRINTF_FORMAT(3, 4);

// Stores the texts at `index` and the following places, growing the array as
// needed; `index` ends after the last one stored.
void SetLines(CStringArrayEx& lines, std::size_t& index, std::span<const std::string_view> texts);

// Ascending by UTF-16 code units, or ignoring case. Elements that compare
// equal keep their order.
void SortStringArray(CStringArrayEx& lines, bool caseSensitive);
void ReverseStringArray(CStringArrayEx& lines);
// Keeps the first occurrence of each distinct element, in first order.
void RemoveDuplicateLines(CStringArrayEx& lines);
// Removes the elements that are empty or white space only.
void RemoveEmptyLines(CStringArrayEx& lines);
// Removes every element equal to `text`; true when any was removed.
bool RemoveAllEqual(CStringArrayEx& lines, std::string_view text);
// RemoveAllEqual for every element of `other`; true when anything was removed.
bool RemoveAllOf(CStringArrayEx& lines, const CStringArrayEx& other);

// ReplaceNoCase (StringUtilities.h) on every element; returns the number of elements.
std::size_t ReplaceInLines(CStringArrayEx& lines, std::string_view search, std::string_view replacement);

// Replaces the quoted placeholder "quenralogo.gif" (quotes included, found
// ignoring case) in every element by the quoted `logoAddress` (a finished
// URL: a file path is made one by the caller, so that "#", "?" or "%" in a
// folder's name stays part of the path), its mark-up characters escaped as
// in an attribute value (EscapeHtmlMarkup).
void ReplaceLogoReference(CStringArrayEx& lines, std::string_view logoAddress);

} // namespace tw::text
