#pragma once
// Small edits and searches on UTF-8 texts. A "character" is one Unicode
// character (code point); functions that change a text take it by reference
// and change it in place. Pure and thread-safe.

#include <cstddef>
#include <string>
#include <string_view>

namespace tw::text {

// `text` cut to at most `maxBytes` bytes without splitting a UTF-8 sequence.
std::string_view cutUtf8(std::string_view text, std::size_t maxBytes);
// The same on an owned text: `text` cut to at most `limit` bytes at a UTF-8
// character boundary.
std::string CutAtCharacter(std::string text, std::size_t limit);
// `text` cut to at most `maxUnits` UTF-16 units without splitting a
// surrogate pair: a pair that does not fit is left out whole.
std::u16string_view cutUtf16(std::u16string_view text, std::size_t maxUnits);

// `text` without any of the ASCII characters of `characters` at either end,
// or at its end only: the white space a line file or an option allows
// around its words differs from form to form, so each caller names it
// (" \t", " \t\r\n", ...). Views into `text`; every UTF-8 sequence is kept
// whole, as no byte of one is ASCII.
std::string_view TrimAscii(std::string_view text, std::string_view characters);
std::string_view TrimAsciiEnd(std::string_view text, std::string_view characters);

// Replaces every non-overlapping occurrence of `from` (not empty), left to
// right, by `to`; returns how many were replaced. The text is untouched when
// there is none.
std::size_t ReplaceAll(std::string& text, std::string_view from, std::string_view to);

// True when `part` occurs in `text` ignoring case; an empty part occurs.
bool ContainsNoCase(std::string_view text, std::string_view part);

// `text` with the ASCII letters a to z in upper case, every other byte as it
// is: the form of option letters and key texts.
std::string AsciiUpper(std::string text);

// True when every character is a letter or a digit (Unicode classes); true for an empty text.
bool IsAlphanumeric(std::string_view text);

std::size_t CountChar(std::string_view text, char32_t c);
void ReplaceChar(std::string& text, char32_t c, char32_t replacement);
void ReplaceCharWithText(std::string& text, char32_t c, std::string_view replacement);
void RemoveChar(std::string& text, char32_t c);

// RemoveChar for every character of `characters`, in order; returns the
// number of characters in the set.
std::size_t RemoveCharacters(std::string& text, std::string_view characters);

// Removes the nine characters not allowed in file names: \ / : * ? " < > |
void RemoveInvalidFileChars(std::string& text);

// Finds the first occurrence of `search` in the lower-cased text (`search`
// itself is not lower-cased: callers pass it in lower case). When there is
// one, takes the text's own spelling at that place and replaces every
// non-overlapping occurrence of exactly that spelling by `replacement`, left
// to right, and returns true. False, with the text untouched, when there is
// none or `search` is empty.
bool ReplaceNoCase(std::string& text, std::string_view search, std::string_view replacement);

} // namespace tw::text
