// The console program's selection panes after a real logon: the category
// buttons by the rights and the state word, the simple mode, the button
// chosen last after a restart, and a custom display double-clicked in the
// Displays tree showing the project's agent's rows in both agent modes; and
// the welcome page's check box kept by the program's own close.

#include "console/app/tests/ConsoleProgramFixture.h"

#include "agent/tests/AgentProcess.h"
#include "console/access/SessionAccount.h"
#include "console/agents/AgentDefinitions.h"
#include "console/agents/ProxyServers.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/customdisplay/CusDspList.h"
#include "console/definitions/IncludeFiles.h"
#include "console/definitions/LibraryList.h"
#include "console/mappings/MappingKinds.h"
#include "console/mappings/Mappings.h"
#include "console/scripts/IncludeResolver.h"
#include "console/settings/ApplicationState.h"
#include "console/settings/CSettingsStore.h"
#include "console/shell/tests/AgentDisplay.h"

#include <gtest/gtest.h>

namespace tw::console_program_test {
namespace console_selection_panes_test {

using shell::Privilege;

class ConsoleSelectionPanesTest : public ConsoleProgramFixture {
protected:
    void SetUp() override
    {
        ConsoleProgramFixture::SetUp();
        if (!NameReachesLoopback(connections::CAuthSvrClient::LocalComputerName()))
            GTEST_SKIP() << "this computer's name does not resolve to 127.0.0.1";
        StartServer(QStringLiteral("pw"));
        m_logOn = { "-usr=ann", "-pwd=pw", "-asaddr=127.0.0.1", "-asport=" + m_bed.Port().toStdString() };
    }

    // The profile "Users" with these privileges alone.
    void GrantUsers(std::initializer_list<Privilege> privileges)
    {
        StoreUsersProfile(false, [&](access::CAccessProfile& users) {
            for (const Privilege privilege : privileges)
                users.SetPrivilege(int(privilege), true);
        });
    }

    // Runs the console logged on as "ann" with the script; its report from
    // the main window on.
    QStringList RunLoggedOn(const std::string& script, const std::vector<std::string>& extra = {})
    {
        std::filesystem::remove(ReportPath());
        std::vector<std::string> arguments = m_logOn;
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        EXPECT_EQ(Run(arguments, "wait," + script), 0) << m_folder.read("output.txt");
        QStringList report = Report();
        while (!report.isEmpty() && !report.front().startsWith(QStringLiteral("main|")))
            report.removeFirst();
        if (!report.isEmpty())
            report.removeFirst();
        return report;
    }

    std::vector<std::string> m_logOn;
};

TEST_F(ConsoleSelectionPanesTest, TheButtonsFollowTheRightsAndTheStateWordAndTheChosenOneReturns)
{
    GrantUsers(
        { Privilege::StartPingDisplay, Privilege::RunTasks, Privilege::UseFavorites, Privilege::UseClassicMode });
    EXPECT_EQ(RunLoggedOn("panes"),
        QStringList { QStringLiteral("panes|Alarms;Displays;Filters;Tasks|Favorites: |Displays|fffeffff") });
    EXPECT_EQ(RunLoggedOn("choose:Tasks"),
        QStringList { QStringLiteral("panes|Alarms;Displays;Filters;Tasks|Favorites: |Tasks|fffeffff") });
    // After a restart.
    EXPECT_EQ(RunLoggedOn("panes"),
        QStringList { QStringLiteral("panes|Alarms;Displays;Filters;Tasks|Favorites: |Tasks|fffeffff") });

    // The simple mode: Sessions and Filters, and "Bookmarks: ".
    GrantUsers({ Privilege::StartSessions, Privilege::RunTasks, Privilege::UseFavorites, Privilege::UseClassicMode });
    EXPECT_EQ(RunLoggedOn("panes", { "-sui" }),
        QStringList { QStringLiteral("panes|Filters;Sessions|Bookmarks: |Filters|fffeffff") });

    // A state word that leaves nothing: Filters, and the word becomes 0x20.
    auto ann = m_bed.MakeClient();
    ASSERT_TRUE(m_bed.LogOn(*ann, QStringLiteral("ann")));
    ASSERT_TRUE(ann->RegSetInt(QStringLiteral("Preferences Selection Window Panes"), 1U << 7));
    GrantUsers({ Privilege::UseClassicMode });
    EXPECT_EQ(RunLoggedOn("panes"), QStringList { QStringLiteral("panes|Filters|Favorites: |Filters|20") });
}

TEST_F(ConsoleSelectionPanesTest, TheExpansionSavedAtCloseComesBackAfterARestart)
{
    GrantUsers({ Privilege::UseClassicMode });
    // The program's own close saves the main pane's keys.
    EXPECT_EQ(RunLoggedOn("expand:10:Own Library"), QStringList { QStringLiteral("expand|Own Library") });
    EXPECT_EQ(RunLoggedOn("expanded:10"), QStringList { QStringLiteral("expanded|0000FFFC Own Library") });
}

TEST_F(ConsoleSelectionPanesTest, TheWelcomeCheckBoxUntickedWhileThePageStaysOpenIsKeptAtClose)
{
    GrantUsers({ Privilege::UseClassicMode });
    EXPECT_EQ(RunLoggedOn("welcome:untick"), QStringList { QStringLiteral("welcome|1") });
    // After a restart the page does not open.
    EXPECT_EQ(RunLoggedOn("welcome"), QStringList { QStringLiteral("welcome|0") });
}

class ConsoleSelectionDisplaysTest : public ConsoleSelectionPanesTest, public ::testing::WithParamInterface<bool> {
protected:
    // As "ann": the agent "Local" on the agent's port, her display "Disks"
    // in "Storage" and the mapped library "Standard" with "Services"; both
    // displays take "Local" without asking.
    void DefineDisplays(std::uint16_t agentPort)
    {
        auto ann = m_bed.MakeClient();
        ASSERT_TRUE(m_bed.LogOn(*ann, QStringLiteral("ann")));
        definitions::AuthSvrFileTransport transport(*ann);
        definitions::test::FixedServices fixed(&transport);
        definitions::CDefinitionServices& services = fixed.Services();
        tw::test::RecordedBoxes boxes;
        access::CSessionAccount session(services, *ann, boxes);
        session.SetUserName(QStringLiteral("ann"));
        ASSERT_TRUE(session.LoadAccount(false) && session.LoadSessionProfile());
        QString error;

        connections::CProxyServers proxies(services, *ann, session);
        settings::ApplicationState state;
        const settings::CSettingsStore store(state, *ann, true);
        connections::CAgentDefinitions agents(services, *ann, session, proxies, store);
        agents.AddAgentFields(QStringLiteral("Local"), QStringLiteral("127.0.0.1"), QString::number(agentPort), {}, {},
            {}, true, true, 5);
        ASSERT_TRUE(agents.Save(error)) << error.toStdString();

        definitions::CIncludeFiles includes(services);
        const scripts::CIncludeResolver resolver(includes);
        const auto local = [](const QString& title, const QString& folder) {
            customdisplay::CCusDspDef display = shell::test::AgentDisplay(title, folder);
            display.SetStartupScript({ QStringLiteral("# @{{LOCALHOST") });
            return display;
        };
        customdisplay::CCusDspList own(services, resolver);
        own.Add(local(QStringLiteral("Disks"), QStringLiteral("Storage")));
        ASSERT_TRUE(own.Save(error)) << error.toStdString();

        definitions::CLibraryList libraries(services);
        libraries.Add(QStringLiteral("{Library} Standard"));
        ASSERT_TRUE(libraries.Save(error)) << error.toStdString();
        ann->RegisterUser(QStringLiteral("{Library} Standard"), connections::CAuthSvrClient::LocalComputerName());
        customdisplay::CCusDspList library(services, resolver);
        library.Add(local(QStringLiteral("Services"), QString()));
        ASSERT_TRUE(library.Save(error)) << error.toStdString();
        ann->RegisterUser(QStringLiteral("ann"), connections::CAuthSvrClient::LocalComputerName());
        definitions::CMappings mappings(services, *ann, session, resolver);
        ASSERT_GE(mappings.MapLibrary(QStringLiteral("Standard"), definitions::kMappedCustomDisplays), 0);
    }
};

TEST_P(ConsoleSelectionDisplaysTest, ADisplayDoubleClickedInTheDisplaysTreeShowsTheAgentsRows)
{
    std::vector<std::string> config;
    if (GetParam())
        config = { "mode windows", "module_folder " + agent::testing::AgentProcess::ModuleFolder() };
    agent::testing::AgentProcess agent(config);
    ASSERT_TRUE(agent.SetKey(0, connections::testing::kServerKeys[0]));
    ASSERT_TRUE(agent.Start()) << agent.Output();
    DefineDisplays(agent.Port());

    const QStringList own = RunLoggedOn("open:9:Own Library\\Storage\\Disks,ok");
    ASSERT_EQ(own.size(), 2) << m_folder.read("report.txt") << m_folder.read("output.txt") << agent.Output();
    EXPECT_TRUE(own[0].startsWith(QStringLiteral("dialog|"))) << own[0].toStdString();
    EXPECT_EQ(own[1], QStringLiteral("rows|Disks|Own|Local;disk"));

    // A library's display opens with its library as its origin.
    const QStringList mapped = RunLoggedOn("open:9:Standard\\Services,ok");
    ASSERT_EQ(mapped.size(), 2) << m_folder.read("report.txt");
    EXPECT_EQ(mapped[1], QStringLiteral("rows|Services|Library: Standard|Local;disk"));
}

INSTANTIATE_TEST_SUITE_P(BothModes, ConsoleSelectionDisplaysTest, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Windows" : "Unix"; });

} // namespace console_selection_panes_test
} // namespace tw::console_program_test
