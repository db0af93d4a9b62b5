#pragma once
// The argument and error texts of QUENRA_LDAP. Pure and thread-safe.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tw::agentlibs::ldap {

// The room of one text argument, in UTF-16 units.
inline constexpr std::size_t kArgumentUnits = 1048576;
inline constexpr const char* kArgumentTooLongText = "Argument too long.";
// The rooms of the error texts, in bytes without the NUL.
inline constexpr std::size_t kErrorRoom = 1023;
inline constexpr std::size_t kPasswordErrorRoom = 511;
inline constexpr std::size_t kMemberErrorRoom = 255;

// A C text that may be null.
inline std::string_view Text(const char* text)
{
    return text != nullptr ? std::string_view(text) : std::string_view();
}

// True when one of `texts` holds more than kArgumentUnits UTF-16 units.
bool AnyTooLong(std::initializer_list<std::string_view> texts);
bool AnyTooLong(const std::vector<std::string>& texts);

// The filter of a search: "(&" + filter + ")", a filter that does not start
// with "(" parenthesised first.
std::string WrappedFilter(std::string_view filter);

// The attribute names of a comma-separated list (no blanks removed); none
// for an empty list.
std::vector<std::string> SplitAttributeList(std::string_view list);

// `text` into the caller's buffer of kErrorRoom + 1 bytes, cut at a UTF-8
// character boundary; nothing for a null buffer.
void WriteError(char* error, std::string_view text);

} // namespace tw::agentlibs::ldap
