#pragma once
// Escaping of texts for HTML, for scripts (Perl, sh, DCL, CL) and for SQL
// literals. Each function changes its text in place. Pure and thread-safe.

#include <string>

namespace tw::text {

// "&" -> "&amp;", "<" -> "&lt;", ">" -> "&gt;", blank -> "&nbsp;", '"' -> "&quot;".
void EscapeHtml(std::string& text);

// The mark-up characters only: "&" -> "&amp;", "<" -> "&lt;", ">" -> "&gt;",
// '"' -> "&quot;"; blanks and every other character stay, so that a
// paragraph still wraps at its blanks and attribute values read as typed.
void EscapeHtmlMarkup(std::string& text);

// EscapeHtml, and every other character below 32 or from 128 up as "&#n;"
// with its code point; a character outside the basic plane gives one
// reference, never one per UTF-16 code unit.
void EscapeHtmlText(std::string& text);

// A backslash before every character that is not safe in a Perl string:
// safe are a-z, A-Z, 0-9, NUL and the twelve characters  ._,-:{}[]+# and
// blank. Every other character, non-ASCII ones included, is escaped whole
// (one backslash per character).
void EscapeUnsafeChars(std::string& text);

// For a sh double-quoted string: a backslash before every backslash, "$",
// back quote and double quote.
void EscapeShellQuoted(std::string& text);

// For a DCL double-quoted string: every double quote doubled.
void EscapeDclQuoted(std::string& text);

// For a CL single-quoted string: every "'" doubled.
void EscapeClQuoted(std::string& text);

// Every "'" doubled; with `forLike`, then every "%" as "[%]" and every "_" as
// "[_]" (a LIKE pattern that matches the text literally).
void EscapeSqlLiteral(std::string& text, bool forLike);

} // namespace tw::text
