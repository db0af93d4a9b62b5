/*
 * Builds the agent messages that need more than one field put, and gathers the local host's
 * identity for them. SendConsoleInfo collects the host name, process user and IPv4 address, fills
 * the fields and sends; SendStatus clears the message first. Encoding and sending are left to
 * CNetMessage.
 */
#include "common/net/AgentMessage.h"

#include "common/net/FieldNameTable.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <pwd.h>
#include <unistd.h>

namespace tw::net {
namespace {

std::string computerName()
{
    char name[256] = {};
    // The last byte is held back and stays zero, so a name cut short is still terminated.
    gethostname(name, sizeof name - 1);
    return name;
}

std::string processUserName()
{
    const passwd* entry = getpwuid(geteuid());
    // A user id without a passwd entry is given as its number.
    return entry ? entry->pw_name : std::to_string(geteuid());
}

// The first IPv4 address the computer's name resolves to.
std::string firstIpv4Address(const std::string& computer)
{
    addrinfo hints {};
    // Restricting the lookup to IPv4 is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    // Stays the answer when the name does not resolve.
    std::string address = "127.0.0.1";
    if (getaddrinfo(computer.c_str(), nullptr, &hints, &found) == 0 && found) {
        char text[INET_ADDRSTRLEN] = {};
        const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
        if (inet_ntop(AF_INET, &ipv4->sin_addr, text, sizeof text))
            address = text;
    }
    if (found)
        freeaddrinfo(found);
    return address;
}

} // namespace

CAgentMessage::CAgentMessage(const TransportPolicy& policy, CommsHost& host)
    : CNetMessage(0, kSlotCounts, policy, host)
{
}

void CAgentMessage::ReportError(const std::string& text)
{
    m_error.report(host(), "KOR Console", text);
}

std::string CAgentMessage::GetFieldNameByKey(std::uint32_t key) const
{
    return std::string(CFieldNameTable::GetNameByKey(key));
}

bool CAgentMessage::SendStatus(Socket socket, std::uint32_t status, std::string_view text)
{
    // Fields left from an earlier use would otherwise go out with the status.
    Clear();
    Put(agent::kStatus, status);
    Put(agent::kError, text);
    return SendOnly(socket);
}

void CAgentMessage::PutBinaryData(const void* bytes, std::size_t length)
{
    Put(agent::kBinaryData, bytes, length);
    Put(agent::kBinaryDataSize, static_cast<std::uint32_t>(length));
}

bool CAgentMessage::SendConsoleInfo(std::string_view windowTitle, Socket socket, std::string_view logonUser)
{
    const std::string computer = computerName();
    SetOpcode(kConsoleInfoOpcode);
    PutAddress(firstIpv4Address(computer));
    PutComputer(computer + " (" + processUserName() + ")");
    PutUsername(logonUser);
    PutTitle(windowTitle);
    std::string ignored;
    return Send(socket, ignored);
}

} // namespace tw::net
