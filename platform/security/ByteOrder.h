/*
 * Converts 16- and 32-bit numbers to and from little-endian bytes in a string, by shifts, so the
 * result does not depend on the machine's own byte order.
 */
#pragma once
// Little-endian reads and writes of the descriptor layouts. Reads take the
// offset of a field that the caller has checked lies inside `bytes`.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tw::secdesc {

// Goes from the last byte down: 34 12 gives 0x12, then 0x1234. The cast to an unsigned byte keeps
// values from 0x80 up from being sign-extended over the higher bits. The width may be at most 4.
inline std::uint32_t readLe(std::string_view bytes, std::size_t at, std::size_t width)
{
    std::uint32_t value = 0;
    for (std::size_t i = width; i-- > 0;)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

inline std::uint16_t readLe16(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(readLe(bytes, at, 2));
}

inline std::uint32_t readLe32(std::string_view bytes, std::size_t at)
{
    return readLe(bytes, at, 4);
}

inline void appendLe(std::string& bytes, std::uint32_t value, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline void appendLe16(std::string& bytes, std::uint16_t value)
{
    appendLe(bytes, value, 2);
}
inline void appendLe32(std::string& bytes, std::uint32_t value)
{
    appendLe(bytes, value, 4);
}

// Overwrites bytes that must already exist; unlike appendLe it does not lengthen the string.
inline void storeLe16(std::string& bytes, std::size_t at, std::uint16_t value)
{
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

inline void storeLe32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace tw::secdesc
