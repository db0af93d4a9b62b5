#pragma once
// printf-style formatting into a std::string, of any length.

#include <cstdarg>
#include <string>

#ifndef TW_PRINTF_FORMAT
#define TW_PRINTF_FORMAT(formatIndex, firstArgument) __attribute__((format(printf, formatIndex, firstArgument)))
#endif

namespace tw::text {

// The formatted text; a null format gives an empty text.
std::string FormatText(const char* format, ...) TW_PRINTF_FORMAT(1, 2);
std::string FormatTextV(const char* format, va_list args) TW_PRINTF_FORMAT(1, 0);

} // namespace tw::text
