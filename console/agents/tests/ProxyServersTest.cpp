// Reading and looking up the proxy servers.

#include "console/agents/tests/AgentListsFixture.h"

#include <gtest/gtest.h>

namespace proxy_servers_test {

using namespace tw;
using namespace tw::connections;

using ProxyServersTest = connections::testing::AgentListsFixture;

// A block ends at "@P" and adds a server only if it has a title. The first block has none, so its
// address and description pass to the next, "Outer : 1". Inner's empty description shows that
// nothing is carried past a titled block.
TEST_F(ProxyServersTest, ParsingCarriesUntitledBlocksOverAndKeepsOddProxies)
{
    const QStringList lines = tw::test::Texts({
        "#",
        "102 : 10.0.0.1",
        "104 : carried",
        "@P",
        "#", // no title
        "101 : Outer : 1",
        "105 : Outer : 1",
        "106 : unknown",
        "no separator",
        "@P",
        "#", // names itself
        "101 : Inner",
        "102 : 10.0.0.2",
        "103 : 7249",
        "105 : Gate",
        "@P", // names no proxy server
        "101 : Inner",
        "102 : second",
        "@P",
    });
    m_proxies.ParseLines(nullptr, lines);
    ASSERT_EQ(m_proxies.GetCount(), 3);
    const CProxyServer& outer = m_proxies.GetAt(0);
    // Only the first separator splits a line, so the value keeps its own " : 1".
    EXPECT_EQ(outer.GetTitle(), QStringLiteral("Outer : 1"));
    EXPECT_EQ(outer.GetAddress(), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(outer.GetDescription(), QStringLiteral("carried"));
    EXPECT_EQ(outer.GetProxy(), QStringLiteral("Outer : 1"));
    EXPECT_TRUE(m_proxies.GetAt(1).GetDescription().isEmpty());
    EXPECT_EQ(m_proxies.GetAt(1).GetProxy(), QStringLiteral("Gate"));
    // Two servers are titled "Inner"; lookups return the first, at index 1 with address 10.0.0.2.
    EXPECT_EQ(m_proxies.IndexOf(QStringLiteral("Inner")), 1);
    EXPECT_EQ(m_proxies.Find(QStringLiteral("Inner"))->GetAddress(), QStringLiteral("10.0.0.2"));
    EXPECT_EQ(m_proxies.Find(QStringLiteral("inner")), nullptr);
    // Gate occurs only as the proxy of Inner, not as a title, so it has no index.
    EXPECT_EQ(m_proxies.IndexOf(QStringLiteral("Gate")), -1);
    QStringList titles;
    EXPECT_EQ(m_proxies.GetTitles(titles), 3);
    EXPECT_EQ(titles, (QStringList { QStringLiteral("Outer : 1"), QStringLiteral("Inner"), QStringLiteral("Inner") }));

    // Writing and parsing again must give equal servers in the same order, including the duplicate
    // title and the server that names itself as proxy.
    QStringList written;
    m_proxies.SerializeAll(written);
    CProxyServers again(m_services, *m_client, m_session);
    again.ParseLines(nullptr, written);
    ASSERT_EQ(again.GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(again.GetAt(i), m_proxies.GetAt(i));
    again.ClearAll();
    EXPECT_EQ(again.GetCount(), 0);
    again.AddFields(
        QStringLiteral("t"), QStringLiteral("a"), QStringLiteral("p"), QStringLiteral("x"), QStringLiteral("d"));
    EXPECT_EQ(again.GetAt(0).GetProxy(), QStringLiteral("x"));
    EXPECT_EQ(again.GetAt(0).GetDescription(), QStringLiteral("d"));
}

// The fixture builds m_agents with m_proxies, so saving and loading the agents carries the proxy
// list too. Here ann stores it and the viewer reads and extends it.
TEST_F(ProxyServersTest, AViewerReadsAndWritesTheOneSystemWideList)
{
    m_proxies.AddFields(QStringLiteral("Gate"), QStringLiteral("10.1.1.1"), QStringLiteral("7249"), {}, {});
    QString error;
    ASSERT_TRUE(m_agents.Save(error)) << error.toStdString();
    LogOnAs(QStringLiteral("viewer"));
    // Emptied first, so that the one server found after Load must have come from the stored list.
    m_proxies.ClearAll();
    ASSERT_TRUE(m_agents.Load(nullptr, error)) << error.toStdString();
    ASSERT_EQ(m_proxies.GetCount(), 1);
    EXPECT_EQ(m_proxies.GetAt(0).GetTitle(), QStringLiteral("Gate"));
    m_proxies.AddFields(QStringLiteral("Relay"), {}, {}, QStringLiteral("Gate"), {});
    ASSERT_TRUE(m_agents.Save(error)) << error.toStdString();
    EXPECT_EQ(m_client->GetUserName(), QStringLiteral("viewer"));
    // Gate was added with an empty proxy, so this line can only come from the Relay block the
    // viewer saved.
    EXPECT_TRUE(StoredBody(QStringLiteral("System"), ProxiesFile()).contains(QStringLiteral("105 : Gate")));
}

} // namespace proxy_servers_test
