#include "AgentReply.h"

#include "AgentConfig.h"
#include "AgentFields.h"
#include "AgentOpcodes.h"
#include "TextCodec.h"

namespace tw::agent {
namespace {

constexpr std::string_view kZeroWidthSpace = "\u200B";

bool cannotLead(const std::string& line, bool utf16)
{
    if (line.empty())
        return false;
    if (!utf16)
        return codec::utf8ToLatin1(line).front() == '\xFF';
    const std::u16string units = codec::utf8ToUtf16(line);
    const auto lowByte = static_cast<std::uint8_t>(units.front() & 0xFF);
    return lowByte == 0x00 || lowByte == 0xFF;
}

} // namespace

ReplyEcho ReplyEcho::From(const net::CAgentMessage& request)
{
    using namespace net::agent;
    return { request.GetUInt(kWindow), request.GetUInt(kMessage), request.GetUInt(kConnection),
        request.GetUInt(kInstance) };
}

void BeginReply(net::CAgentMessage& message, std::uint32_t opcode, const ReplyEcho& echo, std::uint32_t typeWord)
{
    using namespace net::agent;
    message.Reset(opcode);
    message.SetUnicode((typeWord & kTypeUtf16Arrays) != 0);
    message.SetCompression((typeWord & kTypeCompression) != 0);
    message.PutUInt(kWindow, echo.window);
    message.PutUInt(kMessage, echo.message);
    message.PutUInt(kConnection, echo.connection);
    message.PutUInt(kInstance, echo.instance);
}

std::vector<std::string> CarriableLines(std::vector<std::string> lines, bool utf16)
{
    for (std::string& line : lines) {
        if (cannotLead(line, utf16))
            line.insert(0, utf16 ? kZeroWidthSpace : std::string_view(" "));
    }
    return lines;
}

void PutLines(net::CAgentMessage& message, std::uint32_t slot, std::vector<std::string> lines)
{
    message.PutStringArray(slot, CarriableLines(std::move(lines), message.IsUnicode()));
}

void BeginTypeReply(net::CAgentMessage& message, std::uint32_t typeWord, const std::string& title)
{
    BeginReply(message, opcode::kAgentType, ReplyEcho::From(message), typeWord);
    message.PutUInt(net::agent::kType, typeWord);
    message.PutString(net::agent::kComputer, title);
}

void BeginAgentError(net::CAgentMessage& message, const ReplyEcho& echo, std::uint32_t typeWord,
    const std::string& title, std::vector<std::string> lines)
{
    BeginReply(message, opcode::kAgentError, echo, typeWord);
    message.PutString(net::agent::kServerTitle, title);
    PutLines(message, net::agent::kSystemInfo, std::move(lines));
}

} // namespace tw::agent
