#pragma once
// One typed registry value: a name, a type and its data bytes.
//
// Data layout per type (the same bytes the on-disk format stores):
//   Dword   4 bytes, little-endian unsigned 32-bit integer
//   String  the text as UTF-8, without a terminating NUL
//   Binary  the bytes as given
//   MultiString  each element as UTF-8 followed by a NUL, then one more NUL
// The empty name is the key's default value.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tw::registry {

// Values match the Windows registry type numbers, so traces and wire fields
// that carry a type number keep their meaning.
enum class ValueType : std::uint32_t {
    String = 1,
    Binary = 3,
    Dword = 4,
    MultiString = 7,
};

// "REG_SZ", "REG_BINARY", "REG_DWORD", "REG_MULTI_SZ".
std::string_view toString(ValueType type);

struct RegistryValue {
    std::string name;
    ValueType type = ValueType::Binary;
    std::string data;

    static RegistryValue dword(std::string name, std::uint32_t value);
    static RegistryValue string(std::string name, std::string_view text);
    static RegistryValue binary(std::string name, std::string_view bytes);
    static RegistryValue multiString(std::string name, const std::vector<std::string>& elements);

    // The first four data bytes as a little-endian integer (missing bytes read as zero),
    // whatever the type: what a read of at most four bytes gives.
    std::uint32_t asDword() const;
    // The elements of multi-string data, whatever the type: the texts between
    // NULs up to the final terminator, empty elements included. Empty data
    // and a single NUL hold no element; missing terminators are tolerated.
    std::vector<std::string> asStrings() const;
};

} // namespace tw::registry
