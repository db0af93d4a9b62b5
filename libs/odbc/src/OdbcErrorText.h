#pragma once
// Error texts: the shapes database messages take in the library's messages,
// and the bounded copy into a caller's error buffer.

#include "common/text/StringUtilities.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tw::odbc {

// Size of the smallest error buffer a caller passes: at most 511 bytes and a NUL.
constexpr size_t kErrorBufferSize = 512;

// One line feed at the end removed, every other line feed a blank.
std::string FlattenErrorText(std::string_view text);
// Every line feed a blank, trailing white space removed.
std::string joinErrorLines(std::string_view text);
// Every line feed removed.
std::string removeLineFeeds(std::string_view text);

using text::cutUtf8;
// `text` cut after at most `maxUnits` UTF-16 units.
std::string_view cutToUnits(std::string_view text, size_t maxUnits);

// Copies `text` into a caller buffer of `size` bytes: cut with cutUtf8 to
// size - 1 bytes and ended by NUL. A null buffer is left alone.
void copyToBuffer(char* buffer, size_t size, std::string_view text);
inline void writeErrorText(char* buffer, std::string_view text)
{
    copyToBuffer(buffer, kErrorBufferSize, text);
}

} // namespace tw::odbc
