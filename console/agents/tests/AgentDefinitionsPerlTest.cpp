// The Perl export of the agents and groups: the exact lines, where blocks go,
// what is left out, and hostile titles read back by the real perl.

#include "console/agents/tests/AgentListsFixture.h"

#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace agent_definitions_perl_test {

using namespace tw;
using namespace tw::connections;
using tw::test::Texts;

// Tests the export in two ways: by comparing the complete script line by line, and by running it
// in perl and comparing what perl read. The writers change the script they are given in place, so
// each test builds its own list of lines.
class AgentDefinitionsPerlTest : public connections::testing::AgentListsFixture {
protected:
    void AddWeb1()
    {
        // The slash in the description shows the escaping, since "a/b" is exported as "a\/b".
        // Enabled but not pingable makes the two flags come out differently, as "1" and "0".
        m_agents.AddAgentFields(QStringLiteral("web1"), QStringLiteral("10.0.0.5"), QStringLiteral("7251"), {},
            QStringLiteral("a/b"), {}, true, false, 5);
    }
    // What perl prints for the script, after checking it wrote no warning.
    static QString RunPerl(const QStringList& script)
    {
        // Deletes the folder with the script when it goes out of scope, so it has to live until
        // perl has finished.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("script.pl"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script.join(QLatin1Char('\n')).toUtf8() + '\n');
        // Closing writes out buffered data; perl, a separate process, might otherwise read an
        // incomplete script.
        file.close();
        QProcess perl;
        // With -w perl reports warnings on standard error, so the check below also catches a
        // script that runs but is questionable, such as one declaring a variable twice.
        perl.start(QStringLiteral("perl"), { QStringLiteral("-w"), path });
        // False also when perl cannot be started or needs more than 20 seconds. EXPECT is used
        // because the ASSERT macros return without a value, which a function returning a QString
        // does not allow.
        EXPECT_TRUE(perl.waitForFinished(20000));
        EXPECT_EQ(perl.readAllStandardError(), QByteArray());
        return QString::fromUtf8(perl.readAllStandardOutput());
    }
};

TEST_F(AgentDefinitionsPerlTest, AgentBlockHasTheDeclarationOnlyInTheFirstBlock)
{
    AddWeb1();
    // Disabled, so no line of the expected script mentions it.
    m_agents.AddAgentFields(
        QStringLiteral("off"), QStringLiteral("10.0.0.6"), QStringLiteral("7251"), {}, {}, {}, false, true, 5);
    // The two directives differ on purpose: one has a blank after the "#", the other has none and
    // is followed by more text. Both start a block, placed directly below the directive, which
    // itself stays.
    QStringList script = Texts({ "use strict;", "# @{{INCLUDE_AGENTS", "print 1;", "#@{{INCLUDE_AGENTS here too" });
    m_agents.WritePerlAgents(script);
    const QStringList entries = Texts({
        "$AgentDefinitions{\"web1\"}{\"address\"}     = \"10.0.0.5\";",
        "$AgentDefinitions{\"web1\"}{\"description\"} = \"a\\/b\";",
        "$AgentDefinitions{\"web1\"}{\"port\"}        = \"7251\";",
        "$AgentDefinitions{\"web1\"}{\"proxy\"}       = \"\";",
        "$AgentDefinitions{\"web1\"}{\"enable\"}      = \"1\";",
        "$AgentDefinitions{\"web1\"}{\"pingable\"}    = \"0\";",
        "#",
    });
    QStringList expected
        = Texts({ "use strict;", "# @{{INCLUDE_AGENTS", "#", "#   Agents.", "#", "my %AgentDefinitions = ();", "#" });
    expected += entries;
    // The second block repeats the entries without the "my" line. Declaring the hash again in the
    // same scope would hide the first one and make perl warn.
    expected += Texts({ "print 1;", "#@{{INCLUDE_AGENTS here too", "#", "#   Agents.", "#" });
    expected += entries;
    EXPECT_EQ(script, expected);
}

TEST_F(AgentDefinitionsPerlTest, GroupBlockListsEnabledGroupsWithTheirMembersAsStored)
{
    AddWeb1();
    // A disabled agent is still exported as a member of "prod", whereas the disabled group "old"
    // is left out altogether.
    m_agents.AddAgentFields(QStringLiteral("off"), {}, QStringLiteral("7251"), {}, {}, {}, false, true, 5);
    m_agents.AddGroupFields(QStringLiteral("prod"), { QStringLiteral("web1"), QStringLiteral("off") }, true);
    m_agents.AddGroupFields(QStringLiteral("old"), { QStringLiteral("web1") }, false);
    // Without members a group has no GroupDefinitions line, but its description and enable lines
    // are still written.
    m_agents.AddGroupFields(QStringLiteral("empty"), {}, true);
    QStringList script = Texts({ "# @{{INCLUDE_GROUPS", "# @{{INCLUDE_GROUPS" });
    m_agents.WritePerlGroups(script);
    const QStringList entries = Texts({
        "$GroupDefinitions{\"prod\"}{\"web1\"} = 1;",
        "$GroupDefinitions{\"prod\"}{\"off\"} = 1;",
        "$GroupDescriptions{\"prod\"}{\"description\"} = \"\";",
        "$GroupDescriptions{\"prod\"}{\"enable\"}      = \"1\";",
        "#",
        "$GroupDescriptions{\"empty\"}{\"description\"} = \"\";",
        "$GroupDescriptions{\"empty\"}{\"enable\"}      = \"1\";",
        "#",
    });
    QStringList expected = Texts({ "# @{{INCLUDE_GROUPS", "#", "#   Groups.", "#", "my %GroupDefinitions  = ();",
        "my %GroupDescriptions = ();", "#" });
    expected += entries;
    expected += Texts({ "# @{{INCLUDE_GROUPS", "#", "#   Groups.", "#" });
    expected += entries;
    EXPECT_EQ(script, expected);
}

TEST_F(AgentDefinitionsPerlTest, ScriptsWithoutTheirDirectiveOrWithoutDefinitions)
{
    struct Case {
        const char* name;
        bool agents;
        QStringList script;
        QStringList expected;
    };
    // "@{{INCLUDE_AGENT" lacks the final S and is no directive. With a directive but no
    // definitions, the heading and the declarations are still written, so a script under "use
    // strict" can name the hashes.
    const Case cases[] = {
        { "no agent directive", true, Texts({ "# @{{INCLUDE_GROUPS", "@{{INCLUDE_AGENT" }),
            Texts({ "# @{{INCLUDE_GROUPS", "@{{INCLUDE_AGENT" }) },
        { "no group directive", false, Texts({ "# @{{INCLUDE_AGENTS" }), Texts({ "# @{{INCLUDE_AGENTS" }) },
        { "no agents", true, Texts({ "# @{{INCLUDE_AGENTS" }),
            Texts({ "# @{{INCLUDE_AGENTS", "#", "#   Agents.", "#", "my %AgentDefinitions = ();", "#" }) },
        { "no groups", false, Texts({ "@{{INCLUDE_GROUPS" }),
            Texts({ "@{{INCLUDE_GROUPS", "#", "#   Groups.", "#", "my %GroupDefinitions  = ();",
                "my %GroupDescriptions = ();", "#" }) },
        { "empty script", true, {}, {} },
    };
    for (const Case& c : cases) {
        // The cases are constant and the writers insert into their argument, so they work on a
        // copy.
        QStringList script = c.script;
        if (c.agents)
            m_agents.WritePerlAgents(script);
        else
            m_agents.WritePerlGroups(script);
        EXPECT_EQ(script, c.expected) << c.name;
    }
}

TEST_F(AgentDefinitionsPerlTest, ADirectiveInsideAnExportedTextStartsNoFurtherBlock)
{
    // Title, address and description each contain a directive. A writer that searched its own
    // output again would start further blocks there.
    m_agents.AddAgentFields(QStringLiteral("@{{INCLUDE_AGENTS"), QStringLiteral("@{{INCLUDE_AGENTS"),
        QStringLiteral("7251"), {}, QStringLiteral("@{{INCLUDE_GROUPS"), {}, true, true, 5);
    m_agents.AddGroupFields(
        QStringLiteral("@{{INCLUDE_GROUPS"), { QStringLiteral("@{{INCLUDE_GROUPS"), QStringLiteral("x") }, true);
    QStringList script = Texts({ "# @{{INCLUDE_AGENTS", "# @{{INCLUDE_GROUPS" });
    m_agents.WritePerlAgents(script);
    // Two directive lines, five heading lines including the declaration, and seven for the agent:
    // six fields and the closing "#".
    ASSERT_EQ(script.size(), 2 + 5 + 7);
    m_agents.WritePerlGroups(script);
    // The groups add six heading lines, as they declare two hashes, and five for the group: two
    // members, description, enable and "#". That makes 25 lines. The members name no defined agent
    // and are exported all the same.
    EXPECT_EQ(script.size(), 2 + 5 + 7 + 6 + 5) << "the agents' escaped description starts no groups block";
    EXPECT_EQ(script.filter(QStringLiteral("#   Agents.")).size(), 1);
    EXPECT_EQ(script.filter(QStringLiteral("#   Groups.")).size(), 1);
    EXPECT_EQ(script.last(), QStringLiteral("#"));
}

TEST_F(AgentDefinitionsPerlTest, PerlReadsHostileTextsBackExactly)
{
    // Contains characters that mean something inside a double-quoted Perl string: the quote, "$",
    // "@" and the backslash. The others, beyond ASCII, test the encoding.
    const QString title = QStringLiteral("q\"d$x@y`z\\ é–€ 🙂 ${\\`id`}");
    // Unescaped, the "@{[ ]}" part would run its code and print "boom", and the quote after it
    // would end the string and let "die" run.
    const QString description = QStringLiteral("@{[ print 'boom' ]} \"; die; \"");
    const QString member = QStringLiteral("m$1'\"`ü");
    m_agents.AddAgentFields(title, QStringLiteral("host'name"), QStringLiteral("72%151"), QStringLiteral("P\"1"),
        description, {}, true, true, 5);
    m_agents.AddAgentFields(member, {}, {}, {}, {}, {}, true, true, 5);
    // The same title serves as agent, group and member, so it is tested as the key of both the
    // outer and the inner hash.
    m_agents.AddGroupFields(title, { member, title }, true);
    QStringList script = Texts({ "use strict;", "# @{{INCLUDE_AGENTS", "# @{{INCLUDE_GROUPS" });
    m_agents.WritePerlAgents(script);
    m_agents.WritePerlGroups(script);
    // Keeps perl from translating its output. The script does not say "use utf8", so its strings
    // are plain bytes, and RunPerl decodes them as UTF-8.
    script << QStringLiteral("binmode(STDOUT);")
           << QStringLiteral("for my $k (sort keys %AgentDefinitions) { for my $f (sort keys "
                             "%{$AgentDefinitions{$k}}) { print \"$k|$f|$AgentDefinitions{$k}{$f}\\n\"; } }")
           << QStringLiteral("for my $g (sort keys %GroupDefinitions) { for my $m (sort keys "
                             "%{$GroupDefinitions{$g}}) { print \"$g>$m\\n\"; } }");
    const QString output = RunPerl(script);
    // The output ends in a newline, which would otherwise add an empty last entry.
    QStringList lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Fourteen lines: six fields for each of the two agents and two memberships.
    QStringList expected {
        member + QStringLiteral("|address|"),
        member + QStringLiteral("|description|"),
        member + QStringLiteral("|enable|1"),
        member + QStringLiteral("|pingable|1"),
        member + QStringLiteral("|port|"),
        member + QStringLiteral("|proxy|"),
        title + QStringLiteral("|address|host'name"),
        title + QStringLiteral("|description|") + description,
        title + QStringLiteral("|enable|1"),
        title + QStringLiteral("|pingable|1"),
        title + QStringLiteral("|port|72%151"),
        title + QStringLiteral("|proxy|P\"1"),
        title + QStringLiteral(">") + member,
        title + QStringLiteral(">") + title,
    };
    // Compared in one order: how Perl orders hash keys is not the point here.
    std::sort(
        expected.begin(), expected.end(), [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
    // Has to use the same UTF-8 byte order as the sort of the expected lines, or equal contents
    // could end up in different positions.
    std::sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
    EXPECT_EQ(lines, expected);
}

} // namespace agent_definitions_perl_test
