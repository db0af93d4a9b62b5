/*
 * Turns numbers, text and string lists into the data bytes of a registry value and reads such
 * bytes back. What dword lays out asDword reassembles, and asStrings splits what multiString
 * joins. Neither reader checks the type or fails: short or unterminated data still gives a result,
 * so a caller that cares about the type must test it first.
 */
#include "platform/registry/RegistryValue.h"

namespace tw::registry {

std::string_view toString(ValueType type)
{
    switch (type) {
    case ValueType::None:
        return "REG_NONE";
    case ValueType::String:
        return "REG_SZ";
    case ValueType::ExpandString:
        return "REG_EXPAND_SZ";
    case ValueType::Binary:
        return "REG_BINARY";
    case ValueType::Dword:
        return "REG_DWORD";
    case ValueType::DwordBigEndian:
        return "REG_DWORD_BIG_ENDIAN";
    case ValueType::Link:
        return "REG_LINK";
    case ValueType::MultiString:
        return "REG_MULTI_SZ";
    case ValueType::ResourceList:
        return "REG_RESOURCE_LIST";
    case ValueType::FullResourceDescriptor:
        return "REG_FULL_RESOURCE_DESCRIPTOR";
    case ValueType::ResourceRequirementsList:
        return "REG_RESOURCE_REQUIREMENTS_LIST";
    case ValueType::Qword:
        return "REG_QWORD";
    }
    // Reached for a number without a case, such as 4096, since the enum can hold any 32-bit
    // number.
    return "REG_UNKNOWN";
}

RegistryValue RegistryValue::dword(std::string name, std::uint32_t value)
{
    std::string data(4, '\0');
    // Shifting instead of copying memory fixes the byte order on every host: 0x100 becomes 00 01
    // 00 00.
    for (int i = 0; i < 4; ++i)
        data[static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFFu);
    return { std::move(name), ValueType::Dword, std::move(data) };
}

RegistryValue RegistryValue::string(std::string name, std::string_view text)
{
    return { std::move(name), ValueType::String, std::string(text) };
}

RegistryValue RegistryValue::binary(std::string name, std::string_view bytes)
{
    return { std::move(name), ValueType::Binary, std::string(bytes) };
}

RegistryValue RegistryValue::multiString(std::string name, const std::vector<std::string>& elements)
{
    std::string data;
    for (const std::string& element : elements) {
        data += element;
        data += '\0';
    }
    // Ends the list, so no elements give one NUL. An element that holds a NUL itself reads back as
    // several.
    data += '\0';
    return { std::move(name), ValueType::MultiString, std::move(data) };
}

std::uint32_t RegistryValue::asDword() const
{
    std::uint32_t value = 0;
    // The cast to unsigned char stops a byte such as 0xFF from sign-extending over the higher
    // bytes.
    for (std::size_t i = 0; i < 4 && i < data.size(); ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[i])) << (8 * i);
    return value;
}

std::vector<std::string> RegistryValue::asStrings() const
{
    std::vector<std::string> elements;
    // A final NUL ends the list; every element before it ends at its own NUL,
    // or at the end of data that lacks its terminators.
    const std::size_t limit = data.empty() || data.back() != '\0' ? data.size() : data.size() - 1;
    std::size_t position = 0;
    while (position < limit) {
        std::size_t end = data.find('\0', position);
        if (end == std::string::npos)
            end = data.size();
        elements.push_back(data.substr(position, end - position));
        // Steps past the NUL. For "a\0b\0\0" the limit is 4: "a" ends at 1, "b" at 3, and position
        // 4 stops the loop.
        position = end + 1;
    }
    return elements;
}

} // namespace tw::registry
