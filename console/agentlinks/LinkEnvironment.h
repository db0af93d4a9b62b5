#pragma once
// LinkEnvironment: what a link reads of the console when it connects and
// sends, copied on the user-interface thread (ConnectionsContext::Environment)
// so that the connection threads never touch the settings, the
// authorization-server client or the session account.

#include "console/access/AccessProfile.h"
#include "console/agents/ProxyServer.h"
#include "console/connections/CommsPreferences.h"
#include "console/tools/PingSettings.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tw::connections {

struct LinkEnvironment {
    CommsPreferences prefs;
    // The session's access profile (the connect's access check and the
    // compatibility notice's privilege test).
    access::CAccessProfile profile;
    QString userName; // the session's user
    QString computer; // "computer (user)": this computer and its user
    QString hostAddress; // this computer's first address
    QString authSvrAddress; // sent to proxy servers
    bool hasDomain = false; // the server reported enhanced security
    std::uint32_t domainId = 0;
    // The installation's proxy servers, for the chain of the next connect.
    std::vector<CProxyServer> proxies;
    // The echo count, time-out and size of the console's own pings.
    tools::CPingSettings ping;
};

} // namespace tw::connections
