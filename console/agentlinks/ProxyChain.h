#pragma once
// ResolveProxyChain: the hops that lead to an agent. The agent definition
// names the proxy server through which it is reached, each proxy server the
// one through which it is reached in turn (none: the console reaches it
// directly). Titles are compared whole and case-sensitively; the first
// proxy server with a title counts. A title met twice is a loop: "Loop
// found in proxy server configuration at %s."; a name without a proxy
// server: "Proxy server %s not defined.".

#include "console/agents/AgentDefinition.h"
#include "console/agents/ProxyServer.h"

#include <QString>

#include <vector>

namespace tw::connections {

struct ProxyHop {
    QString address;
    QString port;
    QString title;
};

struct ProxyChain {
    // From the server the console reaches directly to the agent itself
    // (the last hop); empty on failure.
    std::vector<ProxyHop> hops;
    QString error;

    explicit operator bool() const { return !hops.empty(); }
};

ProxyChain ResolveProxyChain(const CAgentDefinition& agent, const std::vector<CProxyServer>& proxies);

} // namespace tw::connections
