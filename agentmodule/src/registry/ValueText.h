#pragma once
// The texts that scripts receive for registry values: the name of a value
// type and a value's data as text. Pure; safe from any thread.

#include <cstdint>
#include <string>
#include <string_view>

namespace tw::quenra::registry {

// By type number: 0 "REG_NONE", 1 "REG_SZ", 2 "REG_EXPAND_SZ", 3 "REG_BINARY",
// 4 and 5 both "REG_DWORD", 6 "REG_LINK", 7 "REG_MULTI_SZ", 8
// "REG_RESOURCE_LIST", 9 "REG_FULL_RESOURCE_DESCRIPTOR", 10
// "REG_RESOURCE_REQUIREMENTS_LIST", any other "Unknown".
std::string_view RegTypeName(std::uint32_t type);

// The data of a value of `type` as text:
//   1, 6, 8, 9, 10  the data up to its first NUL
//   2               with `expand`, the data up to its first NUL with its
//                   %NAME% references expanded (ExpandEnvironmentText) when
//                   the result fits in the data length plus 4096 bytes,
//                   else unexpanded; without `expand`, as type 1
//   4               "0x%x" of the first four bytes, little-endian (missing
//                   bytes read as zero)
//   5               the first four bytes reversed in `data`, then as type 4
//   7               every NUL before the list's final double NUL replaced by
//                   a blank in `data`, then the data up to that double NUL
//   0, 3, other     every byte as "%02X " (three characters a byte)
// `data` is changed in place for types 5 and 7, as the text describes.
std::string RegValueText(std::uint32_t type, bool expand, std::string& data);

} // namespace tw::quenra::registry
