// Reading agent files, the lists' growth and look-ups, selections, default
// agents, platform names and icon codes.

#include "console/agents/tests/AgentListsFixture.h"

#include <gtest/gtest.h>

namespace agent_definitions_test {

using namespace tw;
using namespace tw::connections;

// Works on the lists in memory: lines go straight into ParseLines, and entries are added by the
// helper, without saving or loading a file. AddAgent varies only title, enabled flag and address,
// so a test names just what it is about. Titles reduces a selection to its titles, keeping their
// order for the comparison.
class AgentDefinitionsTest : public connections::testing::AgentListsFixture {
protected:
    void AddAgent(const QString& title, bool enabled = true, const QString& address = {})
    {
        m_agents.AddAgentFields(title, address, QStringLiteral("7251"), {}, {}, {}, enabled, true, 5);
    }
    static QStringList Titles(const std::vector<CAgentDefinition>& agents)
    {
        QStringList titles;
        for (const CAgentDefinition& agent : agents)
            titles << agent.GetTitle();
        return titles;
    }
};

TEST_F(AgentDefinitionsTest, ParsingToleratesOddLinesAndCarriesUntitledBlocksOver)
{
    // The first "@S" finds no title, so its address and A=1 pass to the next block, which becomes
    // agent "a" and adds B=2. In the same way the member of the unnamed group passes to "late".
    // The group "early" names "b" before that agent is defined.
    const QStringList lines = tw::test::Texts({
        "# a comment", "", "201 : early", "202 : b", "202 : nobody", "203 : 1", "@G", "#", // a group first
        "102 : 10.0.0.1", "108 : A=1", "@S", "#", // no title: carried over
        "101 : a", "108 : B=2", "999 : unknown", "no separator", "105 : x", "@S", "#", //
        "101 : b", "104 : ", "107 : 7", "@S", //
        "101 : Title : with colon", "109 : ", "@S", //
        "101 : off", "105 : 0", "@S", //
        "201 : ", "202 : a", "@G", // no name: carried over
        "201 : late", "202 : off", "@G", //
    });
    m_agents.ParseLines(nullptr, lines);
    // Five "@S" lines give four agents, because the untitled block adds none of its own.
    ASSERT_EQ(m_agents.GetAgentCount(), 4);
    const CAgentDefinition& a = m_agents.GetAgentAt(0);
    EXPECT_EQ(a.GetTitle(), QStringLiteral("a"));
    EXPECT_EQ(a.GetAddress(), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(a.GetVariables(), (QStringList { QStringLiteral("A=1"), QStringLiteral("B=2") }));
    // The value "x" in "105 : x" is read as 0, which switches the agent off. This differs from a
    // missing 105 line, which leaves the default, enabled, as agent "b" shows.
    EXPECT_FALSE(a.IsEnabled()) << "a number that is no number reads as 0";
    const CAgentDefinition& b = m_agents.GetAgentAt(1);
    EXPECT_TRUE(b.IsEnabled());
    EXPECT_TRUE(b.IsPingable());
    EXPECT_EQ(b.GetIcon(), 7U);
    EXPECT_TRUE(b.GetAddress().isEmpty()) << "a block with a title starts afresh";
    EXPECT_TRUE(b.GetVariables().isEmpty());
    EXPECT_EQ(m_agents.GetAgentAt(2).GetTitle(), QStringLiteral("Title : with colon"));
    // The block has no 107 line, so the icon stays at its default.
    EXPECT_EQ(m_agents.GetAgentAt(2).GetIcon(), CAgentDefinition::kDefaultIcon);
    EXPECT_FALSE(m_agents.GetAgentAt(3).IsEnabled());

    ASSERT_EQ(m_agents.GetGroupCount(), 2);
    EXPECT_EQ(m_agents.GetGroupAt(0).GetName(), QStringLiteral("early"));
    EXPECT_EQ(m_agents.GetGroupAt(0).GetMembers(), QStringList { QStringLiteral("b") })
        << "members are checked after the whole file, and those naming no agent dropped";
    EXPECT_EQ(m_agents.GetGroupAt(1).GetName(), QStringLiteral("late"));
    EXPECT_EQ(m_agents.GetGroupAt(1).GetMembers(), (QStringList { QStringLiteral("a"), QStringLiteral("off") }))
        << "a disabled agent stays a member";
}

TEST_F(AgentDefinitionsTest, ListsGrowPastAHundredAndStartAgainAfterClearAll)
{
    for (int i = 0; i < 250; ++i)
        AddAgent(QStringLiteral("agent %1").arg(i));
    // Group i has agent i as its member, so a shift between the two lists would show in the last
    // group.
    for (int i = 0; i < 150; ++i)
        m_agents.AddGroupFields(QStringLiteral("group %1").arg(i), { QStringLiteral("agent %1").arg(i) }, true);
    // The count covers both lists: 250 agents and 150 groups.
    EXPECT_EQ(m_agents.GetCount(), 400);
    QStringList lines;
    m_agents.SerializeAll(lines);
    // Parsing replaces the lists. Had it appended, there would be 500 agents afterwards.
    m_agents.ParseLines(nullptr, lines);
    ASSERT_EQ(m_agents.GetAgentCount(), 250);
    ASSERT_EQ(m_agents.GetGroupCount(), 150);
    EXPECT_EQ(m_agents.IndexOf(QStringLiteral("agent 249")), 249);
    EXPECT_EQ(
        m_agents.FindGroup(QStringLiteral("group 149"))->GetMembers(), QStringList { QStringLiteral("agent 149") });

    m_agents.ClearAll();
    EXPECT_EQ(m_agents.GetCount(), 0);
    EXPECT_EQ(m_agents.Find(QStringLiteral("agent 0")), nullptr);
    // The new agent must get position 0, which shows that nothing of the 250 earlier entries still
    // counts.
    AddAgent(QStringLiteral("new"));
    m_agents.AddGroupFields(QStringLiteral("fresh"), { QStringLiteral("new") }, true);
    EXPECT_EQ(m_agents.GetAgentCount(), 1);
    EXPECT_EQ(m_agents.IndexOf(QStringLiteral("new")), 0);
    EXPECT_EQ(m_agents.GetGroupAt(0).GetName(), QStringLiteral("fresh"));
}

TEST_F(AgentDefinitionsTest, LookupsAreCaseSensitiveAndTakeTheFirstMatch)
{
    // Two agents have the same title, and the address tells which one a look-up found. The two
    // groups "G" are told apart by their enabled flag.
    AddAgent(QStringLiteral("Web"), true, QStringLiteral("first"));
    AddAgent(QStringLiteral("web"), true, QStringLiteral("lower"));
    AddAgent(QStringLiteral("Web"), true, QStringLiteral("second"));
    m_agents.AddGroupFields(QStringLiteral("G"), { QStringLiteral("web") }, true);
    m_agents.AddGroupFields(QStringLiteral("G"), {}, false);
    EXPECT_EQ(m_agents.IndexOf(QStringLiteral("Web")), 0);
    EXPECT_EQ(m_agents.IndexOf(QStringLiteral("web")), 1);
    EXPECT_EQ(m_agents.IndexOf(QStringLiteral("WEB")), -1);
    EXPECT_EQ(m_agents.Find(QStringLiteral("Web"))->GetAddress(), QStringLiteral("first"));
    EXPECT_EQ(m_agents.Find(QStringLiteral("wEb")), nullptr);
    EXPECT_TRUE(m_agents.FindGroup(QStringLiteral("G"))->IsEnabled());
    EXPECT_EQ(m_agents.FindGroup(QStringLiteral("g")), nullptr);
}

TEST_F(AgentDefinitionsTest, SelectionsExpandGroupsAndTakeEachEnabledAgentOnce)
{
    // Added in an order that is neither alphabetical nor sorted by case, so that list order and
    // sorted order give different results.
    for (const char* title : { "c", "a", "b", "B" })
        AddAgent(QString::fromLatin1(title));
    AddAgent(QStringLiteral("off"), false);
    m_agents.AddGroupFields(QStringLiteral("g1"), { QStringLiteral("b"), QStringLiteral("c") }, true);
    m_agents.AddGroupFields(QStringLiteral("g2"), { QStringLiteral("off"), QStringLiteral("B") }, true);
    // The plain list of enabled agents keeps the order in which they were added; the selections
    // below come out sorted.
    EXPECT_EQ(m_agents.GetEnabledAgentNames(),
        (QStringList { QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("B") }));

    struct Case {
        std::initializer_list<const char*> names;
        std::initializer_list<const char*> groups;
        std::initializer_list<const char*> selected;
    };
    // In the first row "g1" stands among the names and is expanded like a group; "b", named twice
    // that way, appears once. In the second, "off" is dropped as disabled and "B" sorts before
    // "a", capitals coming first. The third has only unknown or disabled names. In the last, "A"
    // does not match "a", and the repeated group adds nothing.
    const Case cases[] = {
        { { "g1", "b" }, {}, { "b", "c" } },
        { { "a" }, { "g2" }, { "B", "a" } },
        { { "nobody", "off", "g3" }, {}, {} },
        { { "A" }, { "g1", "g1" }, { "b", "c" } },
    };
    for (const Case& row : cases) {
        const QStringList names = tw::test::Texts(row.names);
        const QStringList selected = tw::test::Texts(row.selected);
        EXPECT_EQ(Titles(m_agents.ExpandSelection(names, tw::test::Texts(row.groups))), selected)
            << names.join(u',').toStdString();
        // GetSelectedAgents takes a single list of names, so its result is comparable only for the
        // rows that pass no separate groups.
        if (row.groups.size() == 0) {
            EXPECT_EQ(Titles(m_agents.GetSelectedAgents(names)), selected);
        }
    }
}

TEST_F(AgentDefinitionsTest, DefaultAgentsAreThoseStillDefinedUnderTheTitlesKey)
{
    AddAgent(QStringLiteral("a"));
    m_agents.AddGroupFields(QStringLiteral("g"), {}, true);
    // The first number is the 12 passed below, written as eight hexadecimal digits: 0000000C.
    const QString name = QStringLiteral("Default Servers 0000000C 00000000");
    m_settings.SetStringArray(name, { QStringLiteral("gone"), QStringLiteral("g"), QStringLiteral("a") });
    // Starts with an entry so that the check after the first call shows the output list being
    // emptied even when the result is 0.
    QStringList names { QStringLiteral("stale") };
    EXPECT_EQ(m_agents.GetDefaultServers(12, {}, names), 0) << "not switched on";
    EXPECT_TRUE(names.isEmpty());
    // The same name holds two settings, the list of titles and a number that switches it on. The
    // list alone has no effect.
    m_settings.SetInt(name, 1);
    // "gone" is neither an agent nor a group and is left out. A group counts as well as an agent,
    // and the stored order is kept.
    EXPECT_EQ(m_agents.GetDefaultServers(12, {}, names), 2);
    EXPECT_EQ(names, (QStringList { QStringLiteral("g"), QStringLiteral("a") }));

    const QString keyed = QStringLiteral("Default Servers 000000FF ABCDEF01");
    m_settings.SetInt(keyed, 1);
    m_settings.SetStringArray(keyed, { QStringLiteral("a") });
    EXPECT_EQ(m_agents.GetDefaultServersByKey(0xFF, 0xABCDEF01, names), 1);
    EXPECT_EQ(m_agents.GetDefaultServers(12, QStringLiteral("Disks"), names), 0) << "another title's key";
}

TEST(AgentPlatformTest, PlatformNamesOfTheTypeBits)
{
    // The value 0x06 combines the bits of "Windows NT" and "UNIX" and gives an empty name, so the
    // value is matched as a whole and not bit by bit. Unknown bits such as 0x200 give an empty
    // name too.
    const std::pair<std::uint32_t, const char*> cases[]
        = { { 0x02, "Windows NT" }, { 0x04, "UNIX" }, { 0x08, "VMS" }, { 0x10, "AS/400" }, { 0x20, "MVS" },
              { 0x40, "Tandem" }, { 0x00, "" }, { 0x06, "" }, { 0x200, "" }, { 0x01, "" } };
    for (const auto& [bit, name] : cases)
        EXPECT_EQ(PlatformName(bit), QString::fromLatin1(name)) << bit;
}

TEST(AgentIconTest, TheDialogsPictureGivesItsCode)
{
    const std::pair<int, std::uint32_t> cases[]
        = { { 823, 0 }, { 821, 5 }, { 825, 8 }, { 832, 15 }, { 886, 24 }, { 1904, 29 }, { 134, 5 }, { 0, 5 } };
    for (const auto& [id, code] : cases) {
        CAgentDefinition agent;
        // Set to 17, which no case expects. The controls 134 and 0 therefore show that an unknown
        // picture sets code 5 and does not leave the old icon.
        agent.SetIcon(17);
        agent.SetIconFromControl(id);
        EXPECT_EQ(agent.GetIcon(), code) << id;
    }
}

TEST(AgentDefinitionTest, ResetRestoresTheDefaults)
{
    // The flags and the icon are set to values other than their defaults, so a member that Reset
    // forgot would show in the comparison.
    CAgentDefinition agent;
    agent.SetTitle(QStringLiteral("x"));
    agent.SetEnabled(false);
    agent.SetPingable(false);
    agent.SetProxyServer(true);
    agent.SetIcon(3);
    agent.AddVariable(QStringLiteral("A=1"));
    CAgentDefinition copy;
    copy.CopyFrom(agent);
    // Checked before the Reset below, while the agent still holds its changed values; two default
    // agents would be equal even without copying.
    EXPECT_EQ(copy, agent);
    agent.Reset();
    EXPECT_EQ(agent, CAgentDefinition());
    // Comparing with a new agent shows only that Reset and the constructor agree. These checks
    // also fix what the defaults are.
    EXPECT_TRUE(agent.IsEnabled() && agent.IsPingable() && !agent.IsProxyServer());
    EXPECT_EQ(agent.GetIcon(), 5U);
}

} // namespace agent_definitions_test
