/*
 * Formats with two vsnprintf calls, the first only to measure, so that the string is allocated at
 * the size it needs.
 */
#include "common/text/Format.h"

#include <cstdio>

namespace tw::text {

std::string FormatText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatTextV(format, args);
    va_end(args);
    return text;
}

std::string FormatTextV(const char* format, va_list args)
{
    if (!format)
        return {};
    va_list measure;
    // A vsnprintf call uses up its va_list, so measuring works on a copy and args stays fresh for
    // the second call.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

} // namespace tw::text
