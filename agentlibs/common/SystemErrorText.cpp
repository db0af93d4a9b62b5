/*
 * Looks a code up in the system's messages and keeps the first line, with the code's number as the
 * fallback.
 */
#include "agentlibs/common/SystemErrorText.h"

#include "platform/winerror/MessageFormatter.h"

namespace tw::agentlibs {

namespace {

constexpr std::size_t kMessageChars = 1024;

} // namespace

std::optional<std::string> SystemMessageLine(std::uint32_t code)
{
    auto text = winerror::FormatMessageText(nullptr, code, {}, kMessageChars);
    if (!text)
        return std::nullopt;
    // Without a line break find_first_of gives npos, the largest size, so the minimum keeps the
    // whole text.
    text->resize(std::min(text->size(), text->find_first_of("\r\n")));
    return text;
}

std::string SystemErrorText(std::uint32_t code)
{
    const auto line = SystemMessageLine(code);
    return line ? *line : "Error " + std::to_string(code);
}

} // namespace tw::agentlibs
