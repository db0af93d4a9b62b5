// A custom display from the user's "Custom Displays" started through the
// "Parameters" dialog on three of the project's own agents, in Windows NT
// mode and again in UNIX mode, each recording what it receives: per agent
// one link with its identity, the type request, the script once, the
// results of every refresh with the loop counter in Count 1; and the
// agents' rows, with the start value the scripts were given, in the model
// one repaint delay after the burst of replies.

#include "console/agentlinks/AgentConnection.h"
#include "console/core/TitleKey.h"
#include "console/customdisplay/CusDspList.h"
#include "console/display/ui/CParametersDlg.h"
#include "console/display/ui/tests/DisplayRefreshFixture.h"
#include "console/ui/tests/DialogTestSupport.h"

#include "agent/tests/AgentProcess.h"
#include "testing/TempFolder.h"

#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <filesystem>

namespace tw::display {
namespace display_agents_test {

using agent::testing::AgentProcess;

struct AgentMode {
    const char* name;
    std::vector<std::string> config; // beside the record folder
    std::uint32_t typeWord;
};

void PrintTo(const AgentMode& mode, std::ostream* out)
{
    *out << mode.name;
}

class DisplayAgentsTest : public test::DisplayRefreshFixture, public ::testing::WithParamInterface<AgentMode> {
protected:
    static constexpr int kAgents = 3;
    static constexpr std::chrono::milliseconds kRepaintDelay { 250 };

    void SetUp() override
    {
        DisplayRefreshFixture::SetUp();
        MakeTemplate(kRepaintDelay, false);
        for (int i = 0; i < kAgents; ++i) {
            std::vector<std::string> config = GetParam().config;
            config.push_back("record_folder " + m_records.file("agent" + std::to_string(i)));
            m_agents.push_back(std::make_unique<AgentProcess>(config));
            ASSERT_TRUE(m_agents.back()->SetKey(0, Key()));
            ASSERT_TRUE(m_agents.back()->Start()) << m_agents.back()->Output();
            AddAgent(QStringLiteral("agent%1").arg(i), m_agents.back()->Port());
        }
    }

    // The messages agent i received with that opcode: their field dumps.
    std::vector<std::string> Received(int agent, std::uint32_t opcode) const
    {
        std::vector<std::string> dumps;
        const std::string folder = m_records.file("agent" + std::to_string(agent));
        const std::string suffix = (opcode < 10 ? "-in-0" : "-in-") + std::to_string(opcode) + ".txt";
        if (!std::filesystem::exists(folder))
            return dumps;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.ends_with(suffix))
                dumps.push_back(m_records.read("agent" + std::to_string(agent) + "/" + name));
        }
        return dumps;
    }

    // The Count 1 values of agent i's results requests, in any order.
    QList<int> LoopCounters(int agent) const
    {
        QList<int> counters;
        static const QRegularExpression count1(
            QStringLiteral("^Count 1 \\.*: (\\d+)$"), QRegularExpression::MultilineOption);
        for (const std::string& dump : Received(agent, 15)) {
            const QRegularExpressionMatch match = count1.match(QString::fromStdString(dump));
            counters.append(match.hasMatch() ? match.captured(1).toInt() : -1);
        }
        std::sort(counters.begin(), counters.end());
        return counters;
    }

    // The display stored in the user's "Custom Displays" and read back.
    customdisplay::CCusDspDef Stored(const customdisplay::CCusDspDef& definition)
    {
        customdisplay::CCusDspList& displays = m_services.customDisplays();
        displays.Add(definition);
        QString error;
        EXPECT_TRUE(displays.Save(error)) << error.toStdString();
        displays.FreeEntries();
        EXPECT_TRUE(displays.Load(nullptr, error)) << error.toStdString();
        customdisplay::CCusDspDef* found = displays.Find(definition.GetTitle());
        if (found == nullptr) {
            ADD_FAILURE() << "not stored";
            return definition;
        }
        found->LoadFull();
        return *found;
    }

    // The display's default agents, which the "Parameters" dialog offers.
    void SetDefaultAgents(const QString& title, const QStringList& agents)
    {
        const auto hex8 = [](quint32 value) { return QString::number(value, 16).toUpper().rightJustified(8, u'0'); };
        const QString key
            = QStringLiteral("Default Servers %1 %2").arg(hex8(CDspGridView::kCustom), hex8(ui::TitleKey(title)));
        m_services.settingsStore().SetInt(key, 1);
        m_services.settingsStore().SetStringArray(key, agents);
    }

    testsupport::TempFolder m_records { "tw-display-agents" };
    std::vector<std::unique_ptr<AgentProcess>> m_agents;
};

TEST_P(DisplayAgentsTest, StartedThroughParametersOnThreeAgentsItShowsTheirRowsAfterTheBurst)
{
    // The scripts print the start value "Drive".
    customdisplay::CCusDspDef made = Definition(QStringLiteral("Disks"));
    scripts::CInputField drive;
    drive.SetCode(QStringLiteral("DR"));
    drive.SetTitle(QStringLiteral("Drive"));
    drive.SetDefaultValue(QStringLiteral("C:"));
    made.AddField(drive);
    made.SetMainScriptNT({ QStringLiteral("print \"NA : $INPUT_DR\\n\";"), QStringLiteral("print \"@\\n\";") });
    made.SetMainScriptUNIX(
        { QStringLiteral("#!/bin/sh"), QStringLiteral("echo \"NA : $INPUT_DR\""), QStringLiteral("echo '@'") });
    const customdisplay::CCusDspDef definition = Stored(made);
    ASSERT_EQ(definition.GetFieldCount(), 1);
    const QStringList agents { QStringLiteral("agent0"), QStringLiteral("agent1"), QStringLiteral("agent2") };
    SetDefaultAgents(definition.GetTitle(), agents);

    // The dialog offers the display's default agents and its field; OK.
    QStringList offered;
    ui::test::OnNextModal<CParametersDlg>([&](CParametersDlg& dialog) {
        auto* list = dialog.findChild<QListWidget*>(QString::number(CParametersDlg::IDC_AGENTS));
        for (int row = 0; list != nullptr && row < list->count(); ++row)
            offered.append(list->item(row)->text());
        dialog.findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    CDspFrame* frame = m_template->OpenCustomDisplay(definition, definition);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return !offered.isEmpty(); }));
    EXPECT_EQ(offered, agents);
    CDspGridView& view = frame->GetGridView();
    ASSERT_EQ(view.GetConnectionCount(), kAgents);

    // The burst: the rows wait for one repaint after the last reply.
    ASSERT_TRUE(WaitUntil([&] { return view.GetReplyCount() == std::uint32_t(kAgents); }, 30000))
        << view.GetReplyCount();
    EXPECT_TRUE(view.IsRepaintPending());
    ASSERT_TRUE(WaitUntil([&] { return view.Model().rowCount() == kAgents; }));
    EXPECT_FALSE(view.IsRepaintPending());
    QStringList shown = Column(view, 0);
    shown.sort();
    EXPECT_EQ(shown, agents);
    EXPECT_EQ(Column(view, 1), (QStringList(kAgents, QStringLiteral("C:"))));
    EXPECT_EQ(view.GetParamNames(), QStringList { QStringLiteral("DR") });

    view.RefreshNow();
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (int i = 0; i < kAgents; ++i)
                if (Received(i, 15).size() < 2)
                    return false;
            return view.GetReplyCount() == std::uint32_t(kAgents);
        },
        30000));
    for (int i = 0; i < kAgents; ++i) {
        EXPECT_EQ(view.GetSendConnection(i)->GetAgentType(), GetParam().typeWord) << i;
        EXPECT_EQ(Received(i, 9).size(), 1U) << "one identity: one link, agent " << i;
        EXPECT_EQ(Received(i, 22).size(), 2U) << "the link's and the display's type request, agent " << i;
        EXPECT_EQ(Received(i, 16).size(), 1U) << "the script once, agent " << i;
        EXPECT_EQ(LoopCounters(i), (QList<int> { 0, 1 })) << i;
    }
    ASSERT_TRUE(WaitUntil([&] { return view.Model().rowCount() == kAgents; }));
}

INSTANTIATE_TEST_SUITE_P(Modes, DisplayAgentsTest,
    ::testing::Values(
        AgentMode { "WindowsNt", { "mode windows", "module_folder " + AgentProcess::ModuleFolder() }, 0x30000002 },
        AgentMode { "Unix", {}, 0x30008004 }),
    [](const ::testing::TestParamInfo<AgentMode>& info) { return std::string(info.param.name); });

} // namespace display_agents_test
} // namespace tw::display
