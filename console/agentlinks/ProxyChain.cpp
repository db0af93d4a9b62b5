/*
 * Follows proxy titles from the agent outwards, collecting hops nearest the agent first, and turns
 * the list round at the end.
 */
#include "console/agentlinks/ProxyChain.h"

#include <QSet>

#include <algorithm>

namespace tw::connections {

ProxyChain ResolveProxyChain(const CAgentDefinition& agent, const std::vector<CProxyServer>& proxies)
{
    ProxyChain chain;
    std::vector<ProxyHop> reversed { { agent.GetAddress(), agent.GetPort(), agent.GetTitle() } };
    QSet<QString> visited;
    QString next = agent.GetProxy();
    while (!next.isEmpty()) {
        const auto found = std::find_if(
            proxies.begin(), proxies.end(), [&next](const CProxyServer& proxy) { return proxy.GetTitle() == next; });
        if (found == proxies.end()) {
            chain.error = QStringLiteral("Proxy server %1 not defined.").arg(next);
            return chain;
        }
        // Without this test, proxies A via B and B via A would be walked for ever; here the second
        // arrival at A stops with an error.
        if (visited.contains(found->GetTitle())) {
            chain.error = QStringLiteral("Loop found in proxy server configuration at %1.").arg(found->GetTitle());
            return chain;
        }
        visited.insert(found->GetTitle());
        reversed.push_back({ found->GetAddress(), found->GetPort(), found->GetTitle() });
        next = found->GetProxy();
    }
    // An agent behind P1, itself behind P2, was collected as agent, P1, P2 and becomes P2, P1,
    // agent. The error returns leave before this, so their hops stay empty.
    chain.hops.assign(reversed.rbegin(), reversed.rend());
    return chain;
}

} // namespace tw::connections
