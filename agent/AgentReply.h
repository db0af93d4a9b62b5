#pragma once
// Building the agent's replies on the message that carried the request, so
// that every reply goes out in the request's encryption mode.
//
// A reply echoes the request's UINT "Window", "Message", "Connection" and
// "Instance" (the console delivers it by them). Its string arrays travel as
// UTF-16 when the agent's type word has bit 28, and it asks for compression
// when the word has bit 29 (the transport compresses a body of 256 bytes or
// more when that makes it smaller).

#include "common/net/AgentMessage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tw::agent {

struct ReplyEcho {
    std::uint32_t window = 0;
    std::uint32_t message = 0;
    std::uint32_t connection = 0;
    std::uint32_t instance = 0;

    // Read from a parsed request.
    static ReplyEcho From(const net::CAgentMessage& request);
};

// Starts a reply: Reset with the opcode, the Unicode and compression flags of
// the type word, then the four echo fields. Fields of the request must have
// been read before: Reset drops them.
void BeginReply(net::CAgentMessage& message, std::uint32_t opcode, const ReplyEcho& echo, std::uint32_t typeWord);

// Lines as a string array can carry them. A reader takes an entry whose first
// byte is 00 as the array's end and one whose first byte is FF as an empty
// entry; a line whose first character would begin with such a byte (in UTF-16,
// a character whose low byte is 00 or FF, such as U+4E00; in Latin-1, U+00FF)
// would cut the array short or garble it, so it is sent with a ZERO WIDTH
// SPACE (UTF-16) or a blank (Latin-1) in front.
std::vector<std::string> CarriableLines(std::vector<std::string> lines, bool utf16);

// Puts a string array of lines made carriable for the message's Unicode flag.
void PutLines(net::CAgentMessage& message, net::agent::StringArraySlot slot, std::vector<std::string> lines);

// The reply to 22: UINT "Type" = the type word, String "Computer" = the title.
void BeginTypeReply(net::CAgentMessage& message, std::uint32_t typeWord, const std::string& title);

// A reply 17 "Agent error": String "Server title" = the agent's title, and
// StringArray "System info" = the lines saying what could not be served.
void BeginAgentError(net::CAgentMessage& message, const ReplyEcho& echo, std::uint32_t typeWord,
    const std::string& title, std::vector<std::string> lines);

} // namespace tw::agent
