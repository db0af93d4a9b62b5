// The hops that lead to an agent through its proxy servers.

#include "console/agentlinks/ProxyChain.h"

#include <gtest/gtest.h>

namespace tw::connections {
namespace proxy_chain_test {

// Runs ResolveProxyChain over a table of agents and proxy lists and checks the hop order or the
// error text of each. A row names the proxy nearest the agent, and the proxies built here name the
// next one further out. The expected hops run against those links: the agent names P1, P1 names
// P12, and the result is P12, P1, web1. The loop builds the same agent for every row and changes
// only its proxy.
CProxyServer Proxy(const QString& title, const QString& port, const QString& next = {})
{
    CProxyServer proxy;
    proxy.SetTitle(title);
    proxy.SetAddress(QStringLiteral("10.0.0.") + port);
    proxy.SetPort(port);
    proxy.SetProxy(next);
    return proxy;
}

// A row that should fail has an error and no hops, and one that should succeed has hops and an
// empty error, so both are compared for every row.
struct Case {
    const char* name;
    QString agentProxy;
    std::vector<CProxyServer> proxies;
    QStringList hops; // titles from the first hop to the agent
    QString error;
};

TEST(ProxyChainTest, ChainsResolveFromTheFirstHopToTheAgent)
{
    // The rows are chosen so that a wrong lookup shows: P1 is a prefix of P12, and the second of
    // the two P1 entries leads to the undefined P9, so picking it would end in an error.
    const std::vector<Case> cases {
        { "direct", {}, {}, { QStringLiteral("web1") }, {} },
        { "two hops, titles sharing a prefix", QStringLiteral("P1"),
            { Proxy(QStringLiteral("P1"), QStringLiteral("1"), QStringLiteral("P12")),
                Proxy(QStringLiteral("P12"), QStringLiteral("12")) },
            { QStringLiteral("P12"), QStringLiteral("P1"), QStringLiteral("web1") }, {} },
        { "the first of two proxies with one title", QStringLiteral("P1"),
            { Proxy(QStringLiteral("P1"), QStringLiteral("1")),
                Proxy(QStringLiteral("P1"), QStringLiteral("2"), QStringLiteral("P9")) },
            { QStringLiteral("P1"), QStringLiteral("web1") }, {} },
        { "a proxy naming itself", QStringLiteral("P1"),
            { Proxy(QStringLiteral("P1"), QStringLiteral("1"), QStringLiteral("P1")) }, {},
            QStringLiteral("Loop found in proxy server configuration at P1.") },
        { "a longer loop", QStringLiteral("P1"),
            { Proxy(QStringLiteral("P1"), QStringLiteral("1"), QStringLiteral("P2")),
                Proxy(QStringLiteral("P2"), QStringLiteral("2"), QStringLiteral("P1")) },
            {}, QStringLiteral("Loop found in proxy server configuration at P1.") },
        { "an undefined next proxy", QStringLiteral("P1"),
            { Proxy(QStringLiteral("P1"), QStringLiteral("1"), QStringLiteral("P9")) }, {},
            QStringLiteral("Proxy server P9 not defined.") },
        { "titles compared case-sensitively", QStringLiteral("p1"),
            { Proxy(QStringLiteral("P1"), QStringLiteral("1")) }, {}, QStringLiteral("Proxy server p1 not defined.") },
    };
    for (const Case& test : cases) {
        CAgentDefinition agent;
        agent.SetTitle(QStringLiteral("web1"));
        agent.SetAddress(QStringLiteral("10.0.0.5"));
        agent.SetPort(QStringLiteral("7251"));
        agent.SetProxy(test.agentProxy);
        const ProxyChain chain = ResolveProxyChain(agent, test.proxies);
        QStringList titles;
        for (const ProxyHop& hop : chain.hops)
            titles.append(hop.title);
        EXPECT_EQ(titles, test.hops) << test.name;
        EXPECT_EQ(chain.error, test.error) << test.name;
        // The last hop has to be the agent itself, with the address and port set above. back() on
        // an empty list is undefined, so a row without hops must not get here.
        if (chain) {
            EXPECT_EQ(chain.hops.back().address, QStringLiteral("10.0.0.5")) << test.name;
            EXPECT_EQ(chain.hops.back().port, QStringLiteral("7251")) << test.name;
        }
    }
}

} // namespace proxy_chain_test
} // namespace tw::connections
