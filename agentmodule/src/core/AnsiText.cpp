#include "agentmodule/src/core/AnsiText.h"

#include "platform/codec/TextCodec.h"

#include <sys/stat.h>

namespace tw::quenra {
namespace {

// The length of the valid UTF-8 sequence at `i`, or 0 when the byte there
// does not start one (overlong forms, surrogates and values past U+10FFFF
// are not valid).
std::size_t validSequence(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

} // namespace

std::string AnsiToUtf8(std::string_view ansi)
{
    std::string utf8;
    utf8.reserve(ansi.size());
    std::size_t i = 0;
    while (i < ansi.size()) {
        const std::size_t length = validSequence(ansi, i);
        if (length == 0) {
            utf8 += codec::windows1252ToUtf8(ansi.substr(i, 1));
            ++i;
        } else {
            utf8.append(ansi.substr(i, length));
            i += length;
        }
    }
    return utf8;
}

std::vector<std::string> AnsiToUtf8(std::vector<std::string> ansi)
{
    for (std::string& text : ansi)
        text = AnsiToUtf8(text);
    return ansi;
}

std::u16string AnsiToWide(std::string_view ansi)
{
    return codec::utf8ToUtf16(AnsiToUtf8(ansi));
}

std::string AnsiPath(std::string_view ansi)
{
    std::string given(ansi);
    // A path with a NUL byte is never looked up: the system would read it
    // only up to the NUL.
    struct stat info { };
    if (given.find('\0') == std::string::npos && ::lstat(given.c_str(), &info) == 0)
        return given;
    return AnsiToUtf8(ansi);
}

} // namespace tw::quenra
