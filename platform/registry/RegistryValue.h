#pragma once
// One typed registry value: a name, a type and its data bytes.
//
// Data layout per type (the same bytes the on-disk format stores):
//   Dword         4 bytes, little-endian unsigned 32-bit integer
//   String        the text as UTF-8, without a terminating NUL
//   ExpandString  the same, a text that may hold %NAME% environment references
//   MultiString   each element as UTF-8 followed by a NUL, then one more NUL
//   any other     the bytes as given
// The empty name is the key's default value.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tw::registry {

// Values match the Windows registry type numbers, so traces and wire fields
// that carry a type number keep their meaning. A value may carry any type
// number; the named ones are those Windows defines.
enum class ValueType : std::uint32_t {
    None = 0,
    String = 1,
    ExpandString = 2,
    Binary = 3,
    Dword = 4,
    DwordBigEndian = 5,
    Link = 6,
    MultiString = 7,
    ResourceList = 8,
    FullResourceDescriptor = 9,
    ResourceRequirementsList = 10,
    Qword = 11,
};

// "REG_NONE", "REG_SZ", ... "REG_QWORD" (the Windows names); "REG_UNKNOWN" for other numbers.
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
