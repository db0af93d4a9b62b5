/*
 * Turns an error code into text in two steps: a lookup through one or two message tables, then
 * frame, which builds the final string from the first text found. The two public functions differ
 * only in the table they try before the system's.
 */
#include "agentmodule/src/core/ErrorText.h"

#include "common/text/StringUtilities.h"

#include "platform/winerror/MessageFormatter.h"
#include "platform/winerror/MessageTable.h"

#include <optional>

namespace tw::quenra {
namespace {

// FormatMessage's buffer: 1,024 characters with the terminator.
constexpr std::size_t kMessageBufferChars = 1024;

// A null table selects the system's own texts, which both callers use as their last resort.
std::optional<std::string> messageText(const winerror::MessageTable* table, std::uint32_t code)
{
    return winerror::FormatMessageText(table, code, winerror::MessageInserts {}, kMessageBufferChars);
}

ErrorText frame(std::uint32_t code, const std::optional<std::string>& message, std::string_view context)
{
    // Line ends are joined before the context is added, so those inside the context stay as they
    // are.
    std::string text = message ? winerror::JoinLineEnds(*message + " (" + std::to_string(code) + ")")
                               : "unknown error " + std::to_string(code);
    if (!context.empty())
        text = std::string(context) + ": " + text;
    return { text::CutAtCharacter(std::move(text), kErrorTextLimit), message.has_value() };
}

} // namespace

ErrorText FormatErrorText(std::uint32_t code, std::string_view context)
{
    std::optional<std::string> message;
    // A code in this range without a network text still gets the system lookup below.
    if (code >= 2100 && code <= 2999)
        message = messageText(&winerror::MessageTable::Network(), code);
    if (!message)
        message = messageText(nullptr, code);
    return frame(code, message, context);
}

ErrorText FormatErrorTextFrom(std::uint32_t code, const winerror::MessageTable* module, std::string_view context)
{
    std::optional<std::string> message;
    if (module != nullptr)
        message = messageText(module, code);
    if (!message)
        message = messageText(nullptr, code);
    return frame(code, message, context);
}

} // namespace tw::quenra
