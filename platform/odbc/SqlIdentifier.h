#pragma once
// Quoting of table and column names that the library puts into SQL.

#include <string>
#include <string_view>

namespace tw::odbc {

// `name` with each dot-separated part between `quote` characters (a quote
// inside a part is doubled). A part already written as [part] or as
// quote-part-quote is unwrapped first, so "[People]" and "People" give the
// same text. An empty or blank `quote` (no quoting support) returns `name`.
std::string quoteIdentifier(std::string_view name, std::string_view quote);

// How a database keeps a name written without quotes (SQL_IDENTIFIER_CASE).
enum class IdentifierCase { AsWritten, Upper, Lower };

// As above, but each part not already written quoted or in brackets has its
// ASCII letters folded to `folding` first: the quoted name is the one the
// database keeps for the name written plain, so plain SQL still finds it.
std::string quoteIdentifier(std::string_view name, std::string_view quote, IdentifierCase folding);

// `name` with `escape` before every "_" and "%" (and before `escape` itself).
std::string escapePattern(std::string_view name, std::string_view escape);

} // namespace tw::odbc
