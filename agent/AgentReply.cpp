/*
 * Starts the agent's replies in a message object, which may be the request itself. BeginTypeReply
 * and BeginAgentError both go through BeginReply, which resets the message, sets its encoding and
 * compression from the type word and puts back the echoed request values. Lines come after that,
 * because PutLines asks the message for its encoding to choose the filler.
 */
#include "agent/AgentReply.h"

#include "agent/AgentConfig.h"
#include "common/net/AgentFields.h"
#include "common/net/AgentOpcodes.h"
#include "platform/codec/CharClass.h"

namespace tw::agent {
namespace {

constexpr std::string_view kZeroWidthSpace = "\u200B";

// Whether the line's first character would begin its entry with byte 00 or
// FF: its first UTF-16 code unit (a high surrogate above U+FFFF), or its
// Latin-1 byte.
bool cannotLead(const std::string& line, bool utf16)
{
    if (line.empty())
        return false;
    // Four bytes hold the longest UTF-8 character, so the rest of a long line is not decoded.
    const std::u32string first = text::ToCodePoints(std::string_view(line).substr(0, 4));
    const char32_t c = first.front();
    if (!utf16)
        return c == 0xFF;
    // U+10000 gives unit 0xD800, low byte 00, and cannot lead; U+1F600 gives 0xD83D, low byte 3D,
    // and can.
    const char32_t unit = c <= 0xFFFF ? c : 0xD800 + ((c - 0x10000) >> 10);
    const auto lowByte = static_cast<std::uint8_t>(unit & 0xFF);
    return lowByte == 0x00 || lowByte == 0xFF;
}

} // namespace

ReplyEcho ReplyEcho::From(const net::CAgentMessage& request)
{
    using namespace net::agent;
    return { request.GetWindow(), request.Get(kMessage), request.GetConnection(), request.GetInstance() };
}

void BeginReply(net::CAgentMessage& message, std::uint32_t opcode, const ReplyEcho& echo, std::uint32_t typeWord)
{
    using namespace net::agent;
    message.Reset(opcode);
    message.SetUnicode((typeWord & kTypeUtf16Arrays) != 0);
    message.SetCompression((typeWord & kTypeCompression) != 0);
    message.PutWindow(echo.window);
    message.Put(kMessage, echo.message);
    message.PutConnection(echo.connection);
    message.PutInstance(echo.instance);
}

std::vector<std::string> CarriableLines(std::vector<std::string> lines, bool utf16)
{
    for (std::string& line : lines) {
        // The filler itself can lead: U+200B has low byte 0B, and the Latin-1 space is 20.
        if (cannotLead(line, utf16))
            line.insert(0, utf16 ? kZeroWidthSpace : std::string_view(" "));
    }
    return lines;
}

void PutLines(net::CAgentMessage& message, net::agent::StringArraySlot slot, std::vector<std::string> lines)
{
    message.Put(slot, CarriableLines(std::move(lines), message.IsUnicode()));
}

void BeginTypeReply(net::CAgentMessage& message, std::uint32_t typeWord, const std::string& title)
{
    // The echo is read before BeginReply resets this same message; after the reset the request's
    // values could not be echoed.
    BeginReply(message, net::agent::opcode::kAgentType, ReplyEcho::From(message), typeWord);
    message.Put(net::agent::kType, typeWord);
    message.PutComputer(title);
}

void BeginAgentError(net::CAgentMessage& message, const ReplyEcho& echo, std::uint32_t typeWord,
    const std::string& title, std::vector<std::string> lines)
{
    BeginReply(message, net::agent::opcode::kAgentError, echo, typeWord);
    message.PutServerTitle(title);
    PutLines(message, net::agent::kSystemInfo, std::move(lines));
}

} // namespace tw::agent
