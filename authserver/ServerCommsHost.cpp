/*
 * Lays out a communication error from the message layer as one log block and hands out the single
 * host object that receives such errors.
 */
#include "authserver/ServerCommsHost.h"

#include "authserver/ServerLog.h"

namespace tw::authserver {

void ServerCommsHost::logError(const std::string& title, const std::vector<std::string>& lines)
{
    std::vector<std::string> block { title };
    for (const std::string& line : lines)
        block.push_back("  " + line);
    block.emplace_back();
    GetServerLog().PrintLines(block);
}

ServerCommsHost& GetServerCommsHost()
{
    static ServerCommsHost host;
    return host;
}

} // namespace tw::authserver
