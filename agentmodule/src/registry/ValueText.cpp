/*
 * Turns a registry value's type number and raw bytes into script text. RegValueText picks the
 * conversion by type and leaves the work to small helpers; types 5 and 7 first rewrite the
 * caller's buffer, so a second call on the same data can give another text.
 */
#include "agentmodule/src/registry/ValueText.h"

#include <algorithm>
#include <cstdio>

#include "agentmodule/src/registry/EnvironmentText.h"

namespace tw::quenra::registry {
namespace {

constexpr std::size_t kExpandRoom = 4096;

std::string textToTerminator(const std::string& data)
{
    // Without a NUL, find gives npos and substr takes the whole data.
    return data.substr(0, data.find('\0'));
}

std::string dwordText(const std::string& data)
{
    std::uint32_t value = 0;
    // The cast to unsigned char keeps a byte above 0x7F from being sign-extended over the higher
    // bytes.
    for (std::size_t i = 0; i < 4 && i < data.size(); ++i)
        value |= std::uint32_t(static_cast<unsigned char>(data[i])) << (8 * i);
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", value);
    return text;
}

std::string hexBytes(const std::string& data)
{
    std::string text;
    text.reserve(data.size() * 3);
    char byte[4];
    for (const char c : data) {
        std::snprintf(byte, sizeof byte, "%02X ", static_cast<unsigned char>(c));
        text += byte;
    }
    return text;
}

} // namespace

std::string_view RegTypeName(std::uint32_t type)
{
    static constexpr std::string_view kNames[]
        = { "REG_NONE", "REG_SZ", "REG_EXPAND_SZ", "REG_BINARY", "REG_DWORD", "REG_DWORD", "REG_LINK", "REG_MULTI_SZ",
              "REG_RESOURCE_LIST", "REG_FULL_RESOURCE_DESCRIPTOR", "REG_RESOURCE_REQUIREMENTS_LIST" };
    return type < std::size(kNames) ? kNames[type] : "Unknown";
}

std::string RegValueText(std::uint32_t type, bool expand, std::string& data)
{
    switch (type) {
    case 1:
    case 6:
    case 8:
    case 9:
    case 10:
        return textToTerminator(data);
    case 2: {
        std::string text = textToTerminator(data);
        if (!expand)
            return text;
        std::string expanded = ExpandEnvironmentText(text);
        // The system call writes into room for the data plus 4096 bytes; a
        // longer result does not fit and the value stays as stored.
        return expanded.size() < data.size() + kExpandRoom ? expanded : text;
    }
    case 4:
        return dwordText(data);
    case 5:
        // The min keeps the reversal inside data shorter than four bytes. Bytes 00 00 01 00 become
        // 00 01 00 00, which reads as 0x100.
        std::reverse(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(4, data.size())));
        return dwordText(data);
    case 7: {
        std::size_t end = 0;
        for (; end < data.size(); ++end) {
            if (data[end] != '\0')
                continue;
            // A NUL that is the last byte also ends the list. "a\0b\0\0" gets a blank at 1, stops
            // at 3 and gives "a b".
            if (end + 1 >= data.size() || data[end + 1] == '\0')
                break;
            data[end] = ' ';
        }
        return data.substr(0, end);
    }
    default:
        return hexBytes(data);
    }
}

} // namespace tw::quenra::registry
