#pragma once
// One typed registry value: a name, a type and its data bytes.
//
// Data layout per type (the same bytes the on-disk format stores):
//   Dword         4 bytes, little-endian unsigned 32-bit integer
//   String        the text as UTF-8, without a terminating NUL
//   ExpandString  the same, a text that may hold %NAME% environment references
//   any other     the bytes as given (a MultiString is its texts, each ended
//                 by a NUL, and one more NUL)
// The empty name is the key's default value.

#include <cstdint>
#include <string>
#include <string_view>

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

    // The first four data bytes as a little-endian integer (missing bytes read as zero),
    // whatever the type: what a read of at most four bytes gives.
    std::uint32_t asDword() const;
};

} // namespace tw::registry
