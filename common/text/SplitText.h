#pragma once
// Splitting a UTF-8 text into a string array. Pure and thread-safe.

#include "common/text/StringArray.h"

#include <string_view>

namespace tw::text {

// Trims white space at both ends, then takes the parts between blanks (only
// the blank separates; a run of blanks separates like one). A text of white
// space only gives no element. "  one   two  " gives "one", "two".
CStringArrayEx SplitWords(std::string_view text);

// Every separator ends an element and the rest after the last one is the
// last element, so empty elements are kept: "a,,b" gives "a", "", "b";
// "a," gives "a", ""; "," gives "", "". An empty text gives no element.
CStringArrayEx SplitString(std::string_view text, char32_t separator);

// As SplitString with a separator text. Positions are tested one by one, so
// a separator that overlaps itself matches again inside the previous match
// and yields an empty element ("aaa" split at "aa" gives "", "", "").
// An empty separator leaves the text whole as the one element.
CStringArrayEx SplitStringAt(std::string_view text, std::string_view separator);

// Splits a text at any character of `separatorSet`. A line end that is the
// whole separator text ("\r\n" in "a\r\nb") is passed over whole; any other
// separator character alone. No empty element follows a separator at the
// very end: with "\r\n", "a\r\nb\r\n" gives "a", "b" and "a\r\n\r\nb" gives
// "a", "", "b". An empty text gives no element, an empty set the whole text.
CStringArrayEx Split(std::string_view text, std::string_view separatorSet);

} // namespace tw::text
