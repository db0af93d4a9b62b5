// The agent definitions' and proxy servers' files on a real authorization
// server: their exact lines, the switch to the base account, the filtered
// view and failed reads.

#include "console/agents/tests/AgentListsFixture.h"

#include "console/definitions/DefinitionFileFormat.h"

#include <QDir>

#include <gtest/gtest.h>

namespace agent_definitions_file_test {

using namespace tw;
using namespace tw::connections;

// Saves the lists under one account, reads them back under the same or another, and compares the
// stored lines as well as the lists in memory. StoreBaseDefinitions prepares the shared
// definitions for the filter tests, and EnabledGroups shows what a filter leaves switched on.
class AgentDefinitionsFileTest : public connections::testing::AgentListsFixture {
protected:
    // What "base" keeps: web1 and db1 in "prod", db2 in "test".
    void StoreBaseDefinitions()
    {
        // The definitions are stored for the account logged on at Save, so this comes first. The
        // helper leaves "base" logged on, and a test that needs another account must log on again
        // afterwards.
        LogOnAs(QStringLiteral("base"));
        for (const char* title : { "web1", "db1", "db2" })
            m_agents.AddAgentFields(QString::fromLatin1(title), QStringLiteral("10.0.0.1"), QStringLiteral("7251"), {},
                {}, {}, true, true, 5);
        m_agents.AddGroupFields(QStringLiteral("prod"), { QStringLiteral("web1"), QStringLiteral("db1") }, true);
        m_agents.AddGroupFields(QStringLiteral("test"), { QStringLiteral("db2") }, true);
        QString error;
        ASSERT_TRUE(m_agents.Save(error)) << error.toStdString();
        // Empties the lists in memory, so whatever a test finds after its own Load has come from
        // the server.
        m_agents.ClearAll();
    }
    QStringList EnabledGroups() const
    {
        QStringList names;
        for (int i = 0; i < m_agents.GetGroupCount(); ++i) {
            // Hidden groups stay in the list as disabled entries, so the flag has to be tested;
            // the count alone would not show the filter's effect.
            if (m_agents.GetGroupAt(i).IsEnabled())
                names << m_agents.GetGroupAt(i).GetName();
        }
        return names;
    }
};

TEST_F(AgentDefinitionsFileTest, SavedFilesHoldExactlyTheseLines)
{
    // The title contains the separator " : " itself, which shows that reading splits a line at the
    // first separator and keeps the rest as the value.
    m_agents.AddAgentFields(QStringLiteral("Web : 1"), QStringLiteral("web1.example.com"), QStringLiteral("7251"),
        QStringLiteral("Gate"), QStringLiteral("Front end"), { QStringLiteral("ROLE=web"), QStringLiteral("TIER=") },
        true, false, 12);
    // Covers the opposite case to the first agent: empty texts, no variables, icon 0 and disabled.
    // The pingable flag is left at its default, which appears below as "106 : 1".
    CAgentDefinition bare;
    bare.SetTitle(QStringLiteral("bare"));
    bare.SetEnabled(false);
    bare.SetIcon(0);
    bare.SetProxyServer(true);
    m_agents.AddAgent(bare);
    m_agents.AddGroupFields(QStringLiteral("All"), { QStringLiteral("Web : 1"), QStringLiteral("bare") }, false);
    // The empty fourth argument is the proxy and "Outer" the description, so the file has "104 :
    // Outer" and an empty 105 line.
    m_proxies.AddFields(
        QStringLiteral("Gate"), QStringLiteral("10.1.1.1"), QStringLiteral("7249"), {}, QStringLiteral("Outer"));
    QString error;
    // One Save writes both files, which is why m_proxies is not saved separately here.
    ASSERT_TRUE(m_agents.Save(error)) << error.toStdString();

    // An empty text still gets its line, ending in the blank, but an agent without variables has
    // no 108 line at all. In a group the enabled flag (203) precedes the members (202).
    const QStringList agentLines = tw::test::Texts({
        "101 : Web : 1",
        "102 : web1.example.com",
        "103 : 7251",
        "104 : Front end",
        "105 : 1",
        "106 : 0",
        "107 : 12",
        "108 : ROLE=web",
        "108 : TIER=",
        "109 : Gate",
        "@S",
        "#", //
        "101 : bare",
        "102 : ",
        "103 : ",
        "104 : ",
        "105 : 0",
        "106 : 1",
        "107 : 0",
        "109 : ",
        "@S",
        "#", //
        "201 : All",
        "203 : 0",
        "202 : Web : 1",
        "202 : bare",
        "@G",
        "#",
    });
    EXPECT_EQ(StoredBody(QStringLiteral("ann"), AgentsFile()), agentLines);
    const QStringList proxyLines
        = tw::test::Texts({ "101 : Gate", "102 : 10.1.1.1", "103 : 7249", "104 : Outer", "105 : ", "@P", "#" });
    // The agents went to ann's folder, whereas the proxy servers lie in the System folder shared
    // by all accounts.
    EXPECT_EQ(StoredBody(QStringLiteral("System"), ProxiesFile()), proxyLines);

    for (const QString& folder : { QStringLiteral("ann"), QStringLiteral("System") }) {
        const QStringList stored = StoredLines(folder, folder == u"ann" ? AgentsFile() : ProxiesFile());
        ASSERT_FALSE(stored.isEmpty());
        // The checksum line has to be the last one stored; the body comparisons above do not cover
        // header and trailer.
        EXPECT_TRUE(stored.last().startsWith(definitions::kChecksumPrefix)) << folder.toStdString();
        EXPECT_FALSE(stored.join(u'\n').contains(definitions::kProductPrefix)) << folder.toStdString();
        // The blank at the end makes the match stop at the whole word, and the count of 1 below
        // rules out a second header.
        const QString contents
            = folder == u"ann" ? QStringLiteral("Contents   : Agents ") : QStringLiteral("Contents   : Proxy Servers ");
        EXPECT_EQ(stored.filter(contents).size(), 1) << stored.join(u'\n').toStdString();
    }

    // New objects start empty, so the comparisons below can succeed only with what was read from
    // the files. Loading the agents also fills the proxy list passed to them.
    CProxyServers proxies(m_services, *m_client, m_session);
    CAgentDefinitions loaded(m_services, *m_client, m_session, proxies, m_settings);
    ASSERT_TRUE(loaded.Load(nullptr, error)) << error.toStdString();
    EXPECT_TRUE(loaded.IsLoaded());
    ASSERT_EQ(loaded.GetAgentCount(), 2);
    EXPECT_EQ(loaded.GetAgentAt(0), m_agents.GetAgentAt(0));
    // No line of the file carries this flag, so the loaded agent has its default, false. The
    // expected value is adjusted before the whole agents are compared.
    bare.SetProxyServer(false);
    EXPECT_EQ(loaded.GetAgentAt(1), bare) << "the proxy-server flag is never stored";
    ASSERT_EQ(loaded.GetGroupCount(), 1);
    EXPECT_EQ(loaded.GetGroupAt(0), m_agents.GetGroupAt(0));
    ASSERT_EQ(proxies.GetCount(), 1);
    EXPECT_EQ(proxies.GetAt(0), m_proxies.GetAt(0));
}

TEST_F(AgentDefinitionsFileTest, MissingFilesLoadAsEmptyLists)
{
    // Both lists get an entry first; otherwise a Load that left them untouched would pass as well.
    m_agents.AddAgentFields(QStringLiteral("old"), {}, {}, {}, {}, {}, true, true, 5);
    m_proxies.AddFields(QStringLiteral("old"), {}, {}, {}, {});
    QString error;
    EXPECT_TRUE(m_agents.Load(nullptr, error)) << error.toStdString();
    EXPECT_TRUE(m_agents.IsLoaded());
    EXPECT_EQ(m_agents.GetCount(), 0);
    EXPECT_EQ(m_proxies.GetCount(), 0);
}

TEST_F(AgentDefinitionsFileTest, AViewerReadsAndWritesTheBaseAccountsFileThroughItsFilters)
{
    // The file has to exist under "base" before the viewer logs on, because the viewer's Load
    // reads that account's definitions.
    StoreBaseDefinitions();
    LogOnAs(QStringLiteral("viewer"));
    QString error;
    ASSERT_TRUE(m_agents.Load(nullptr, error)) << error.toStdString();
    EXPECT_EQ(m_client->GetUserName(), QStringLiteral("viewer")) << "switched back after the read";
    EXPECT_EQ(m_session.GetUserName(), QStringLiteral("viewer"));
    ASSERT_EQ(m_agents.GetAgentCount(), 3);
    EXPECT_EQ(m_agents.GetEnabledAgentNames(), (QStringList { QStringLiteral("web1"), QStringLiteral("db1") }))
        << "web1 passes the agent filter, db1 is a member of prod, db2 only of test";
    EXPECT_EQ(EnabledGroups(), QStringList { QStringLiteral("prod") });
    // Both groups are still there although only "prod" is enabled: filtering changes the flag and
    // does not shorten the list.
    ASSERT_EQ(m_agents.GetGroupCount(), 2) << "a group the filter hides stays, disabled";

    // Saving from the viewer's session must take the same detour as reading. The new agent is
    // expected in base's file, and the viewer's folder stays empty.
    m_agents.AddAgentFields(QStringLiteral("web2"), {}, {}, {}, {}, {}, true, true, 5);
    ASSERT_TRUE(m_agents.Save(error)) << error.toStdString();
    EXPECT_EQ(m_client->GetUserName(), QStringLiteral("viewer"));
    EXPECT_TRUE(StoredLines(QStringLiteral("viewer"), AgentsFile()).isEmpty()) << "nothing in the viewer's own area";
    EXPECT_TRUE(StoredBody(QStringLiteral("base"), AgentsFile()).contains(QStringLiteral("101 : web2")));
}

TEST_F(AgentDefinitionsFileTest, AnEmptyAgentFilterKeepsEveryAgentAndTheGroupFilterStillHidesGroups)
{
    StoreBaseDefinitions();
    LogOnAs(QStringLiteral("ann"));
    // A filter made only of blanks counts as empty. It is saved before the viewer logs on, so that
    // the Load below works with it.
    SaveAccounts(QStringLiteral("  "));
    QString error;
    LogOnAs(QStringLiteral("viewer"));
    ASSERT_TRUE(m_agents.Load(nullptr, error)) << error.toStdString();
    // Now db2 is enabled too, although its only group, "test", remains hidden. The two filters
    // work separately here.
    EXPECT_EQ(m_agents.GetEnabledAgentNames(),
        (QStringList { QStringLiteral("web1"), QStringLiteral("db1"), QStringLiteral("db2") }));
    EXPECT_EQ(EnabledGroups(), QStringList { QStringLiteral("prod") });
}

TEST_F(AgentDefinitionsFileTest, EmptyPiecesOfAnAgentFilterAdmitNothingMore)
{
    StoreBaseDefinitions();
    // The empty piece stands at the end, as a blank, at the start and in the middle. If it matched
    // every title, db2 would become enabled in these cases.
    for (const char* filter : { "web;", "web; ;", ";web", "web;;xyz" }) {
        LogOnAs(QStringLiteral("ann"));
        SaveAccounts(QString::fromLatin1(filter));
        QString error;
        LogOnAs(QStringLiteral("viewer"));
        ASSERT_TRUE(m_agents.Load(nullptr, error)) << error.toStdString();
        EXPECT_EQ(m_agents.GetEnabledAgentNames(), (QStringList { QStringLiteral("web1"), QStringLiteral("db1") }))
            << filter << ": db2 neither passes nor belongs to prod";
    }
}

TEST_F(AgentDefinitionsFileTest, ASecondAgentOfAHiddenTitleIsHiddenToo)
{
    LogOnAs(QStringLiteral("viewer"));
    // Two blocks share the title db9, and no group admits it. Hiding only the first match of the
    // title would leave the second one enabled. Parsing applies the filter without a file being
    // read, and the blocks end at "@S" even without a "#".
    const QStringList lines = tw::test::Texts({ "101 : db9", "@S", "101 : db9", "@S", "101 : web9", "@S" });
    m_agents.ParseLines(nullptr, lines);
    ASSERT_EQ(m_agents.GetAgentCount(), 3);
    EXPECT_EQ(m_agents.GetEnabledAgentNames(), QStringList { QStringLiteral("web9") });
}

TEST_F(AgentDefinitionsFileTest, AFailedReadLeavesTheListsEmptyAndIsReported)
{
    QString error;
    m_proxies.AddFields(QStringLiteral("Gate"), {}, {}, {}, {});
    ASSERT_TRUE(m_agents.Save(error)) << error.toStdString();
    // This successful Load comes first so that the failing one has a loaded state to take back,
    // and "kept" gives it an entry to remove.
    ASSERT_TRUE(m_agents.Load(nullptr, error));
    m_agents.AddAgentFields(QStringLiteral("kept"), {}, {}, {}, {}, {}, true, true, 5);
    m_bed.Server().Stop();
    EXPECT_FALSE(m_agents.Load(nullptr, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(m_agents.IsLoaded()) << "an empty list that is not the server's";
    EXPECT_EQ(m_agents.GetCount(), 0);
    EXPECT_FALSE(m_agents.Save(error));
}

TEST_F(AgentDefinitionsFileTest, AProxyListThatCannotBeReadOrWrittenIsReported)
{
    QString error;
    m_agents.AddAgentFields(QStringLiteral("a"), {}, {}, {}, {}, {}, true, true, 5);
    // Saving creates the proxy file even though the proxy list is empty; the removal further down
    // depends on it.
    ASSERT_TRUE(m_agents.Save(error)) << error.toStdString();
    // A folder where the proxy file should be: neither read nor written.
    const QString proxies
        = QString::fromStdString(m_bed.Server().ProgramFolder()) + QStringLiteral("/System/") + ProxiesFile();
    ASSERT_TRUE(QFile::remove(proxies));
    ASSERT_TRUE(QDir().mkpath(proxies));

    // The agents file is still readable, so the failure comes from the proxy list alone. Load
    // reports it, yet the agent already read stays in memory.
    EXPECT_FALSE(m_agents.Load(nullptr, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(m_agents.IsLoaded());
    EXPECT_EQ(m_agents.GetAgentCount(), 1) << "the agents were read";
    EXPECT_EQ(m_proxies.GetCount(), 0);

    m_agents.AddAgentFields(QStringLiteral("b"), {}, {}, {}, {}, {}, true, true, 5);
    // The failed Load left its text here. Without clearing it, the check after Save would pass on
    // the old message.
    error.clear();
    EXPECT_FALSE(m_agents.Save(error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(StoredBody(QStringLiteral("ann"), AgentsFile()).contains(QStringLiteral("101 : b")))
        << "the agents are written all the same";
}

} // namespace agent_definitions_file_test
