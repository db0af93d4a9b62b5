// A display window's "Alarm &Wizard" in the real main frame, on a display
// of the project's agent: the alarm and filter wizard on the selected
// entries, then the alarm definition wizard, and the alarm stored through
// the real authorization server.

#include "console/display/ui/tests/DisplayRefreshFixture.h"
#include "console/display/ui/tests/DisplayWindowFixture.h"

#include "agent/tests/AgentProcess.h"
#include "console/alarms/AlarmDefinitionList.h"
#include "console/alarms/ui/CAlarmCreate.h"
#include "console/alarms/ui/tests/WizardDriving.h"
#include "console/customdisplay/CusDspList.h"
#include "console/definitions/tests/LoadedBack.h"

#include <gtest/gtest.h>

namespace tw::display {
namespace display_alarm_wizard_test {

using agent::testing::AgentProcess;

// Takes the alarm wizard command from a display's selected rows to a stored definition, and covers
// two causes that keep the command disabled: a template without alarm editors and a session
// without the right. The first test waits for its row from a running agent, while the second feeds
// its row straight into the view. Both give the template the fixture's editor context only after
// the row is selected, so that each check of the command hangs on a single cause.
class DisplayAlarmWizardTest : public test::DisplayRefreshFixture {
protected:
    // The right test below spells this number out, so the two have to change together.
    static constexpr int kAlarmWizard = 34308;

    alarms::AlarmEditorContext m_editors = m_services.alarmEditorContext(false);
};

TEST_F(DisplayAlarmWizardTest, TheWizardsStoreAnAlarmOfTheSelectedEntries)
{
    AgentProcess agent(std::vector<std::string> {});
    // The key goes in before the agent starts, and the port is read once it runs. The display
    // names the agent "box", so AddAgent() comes before OpenOn().
    ASSERT_TRUE(agent.SetKey(0, Key()));
    ASSERT_TRUE(agent.Start()) << agent.Output();
    AddAgent(QStringLiteral("box"), agent.Port());
    const customdisplay::CCusDspDef definition = Definition(QStringLiteral("Disks"));
    CDspFrame* frame = OpenOn(definition, { QStringLiteral("box") });
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    // The row arrives with the agent's reply; selecting before that would leave the wizard no
    // entry to start from.
    ASSERT_TRUE(WaitUntil([&] { return view.Model().rowCount() == 1; }, 30000)) << agent.Output();
    EXPECT_EQ(Column(view, 1), QStringList { QStringLiteral("disk") });

    view.selectAll();
    EXPECT_FALSE(Updated(*m_frame, kAlarmWizard).isEnabled()) << "no alarm editors";
    // The selection stays as it was, so the editors are the only difference between the two
    // checks.
    m_template->SetAlarmEditors(&m_editors);
    EXPECT_TRUE(Updated(*m_frame, kAlarmWizard).isEnabled());

    // The driver has to be in place before trigger(), because the checks right after it already
    // expect the finished alarm.
    alarms::test::FinishNextWizardAndEditor<alarms::CAlarmCreate>(QStringLiteral("Name"));
    m_frame->Router().Bars().Action(kAlarmWizard)->trigger();

    alarms::CAlarmDefinitionList& alarms = m_services.alarmDefinitions();
    ASSERT_EQ(alarms.GetCount(), 1);
    const alarms::CAlarmDefinition& made = alarms.GetAt(0);
    EXPECT_TRUE(made.GetTitle().endsWith(QStringLiteral(": <New Alarm>"))) << made.GetTitle().toStdString();
    EXPECT_EQ(made.GetDisplays(), QStringList { QStringLiteral("Disks") });
    ASSERT_EQ(made.GetCriteriaCount(0), 1);
    EXPECT_EQ(made.GetCriterion(0, 0).GetValue(), QStringLiteral("disk"));

    // A second list on the same services begins without the new alarm, so what it shows comes from
    // the store and not from the first list's memory.
    alarms::CAlarmDefinitionList stored(m_services.definitionServices(), m_services.includeResolver());
    definitions::test::ExpectLoadsBackAlike(alarms, stored);
    ASSERT_EQ(stored.GetCount(), 1);
}

class DisplayAlarmWizardRightTest : public test::DisplayWindowFixture {
protected:
    alarms::AlarmEditorContext m_editors = m_services.alarmEditorContext(false);
};

TEST_F(DisplayAlarmWizardRightTest, WithoutTheRightToDefineAlarmsTheCommandStaysDisabled)
{
    // Bob does hold a right, for filters, so the check is about the alarm right and not about a
    // session with none.
    LogOnAs(QStringLiteral("bob"), QStringLiteral("secret"), { int(shell::Privilege::DefineFilters) });
    customdisplay::CCusDspDef definition = test::MakeDefinition({ { "NA", "Name" } });
    definition.SetTitle(QStringLiteral("Quiet"));
    definition.SetPreScript({ QStringLiteral("# {{NO_AGENT_SCRIPTS") });
    CDspFrame* frame = Open(definition);
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    Feed(view, test::Lines({ "NA : sshd", "@" }));
    view.selectAll();
    // The row is selected and the editors are set, which was enough to enable the command in the
    // test above; only the right is lacking here.
    m_template->SetAlarmEditors(&m_editors);
    EXPECT_FALSE(Enabled(34308));
}

} // namespace display_alarm_wizard_test
} // namespace tw::display
