// A display window's "Filter Wi&zard" in the real main frame: the wizard
// on the selected entries, then the filter sheet, and the filter stored
// through the real authorization server.

#include "console/alarms/FilterDefinitionList.h"
#include "console/alarms/ui/CFilterPropertySheet.h"
#include "console/alarms/ui/tests/WizardDriving.h"
#include "console/display/tests/DisplayTestData.h"
#include "console/display/ui/CDspDocTemplate.h"
#include "console/display/ui/CDspFrame.h"
#include "console/display/ui/CDspGridView.h"
#include "console/display/ui/tests/DisplayWindowFixture.h"

#include <gtest/gtest.h>

namespace tw::display {
namespace display_filter_wizard_test {

// The filter editors are built here but handed over only when a test calls SetFilterEditors, so a
// test can look at the command before and after they are there.
class DisplayFilterWizardTest : public test::DisplayWindowFixture {
protected:
    static constexpr int kFilterWizard = 34309;

    alarms::FilterEditorContext m_editors = m_services.filterEditorContext(false);
};

TEST_F(DisplayFilterWizardTest, TheWizardStoresAFilterOfTheSelectedEntries)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), { int(shell::Privilege::DefineFilters) });
    CDspFrame* frame = Open(ServicesDefinition());
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    Feed(view, test::Lines({ "NA : sshd", "ST : Running", "@", "NA : cron", "ST : Stopped", "@" }));
    ASSERT_EQ(view.Model().rowCount(), 2);

    // The selection alone does not enable the command; that takes the editors as well, which is
    // why the state is read after each step.
    EXPECT_FALSE(Enabled(kFilterWizard)) << "no entry selected";
    view.selectAll();
    EXPECT_FALSE(Enabled(kFilterWizard)) << "no filter editors";
    m_template->SetFilterEditors(&m_editors);
    EXPECT_TRUE(Enabled(kFilterWizard));

    // This has to be arranged before the trigger: the checks below follow trigger() without a
    // wait, so the wizard and the sheet must be finished while it runs.
    alarms::test::FinishNextWizardAndEditor<alarms::CFilterPropertySheet>(QStringLiteral("Status"));
    m_frame->Router().Bars().Action(kFilterWizard)->trigger();

    alarms::CFilterDefinitionList& filters = m_services.filterDefinitions();
    ASSERT_EQ(filters.GetCount(), 1);
    EXPECT_EQ(filters.GetAt(0).GetTitle(), QStringLiteral("Services: <New Filter>"));
    EXPECT_EQ(filters.GetAt(0).GetDisplays(), QStringList { QStringLiteral("Services") });
    // A second list, loaded afresh, proves that the filter was stored; the first one shows only
    // what the console holds in memory.
    alarms::CFilterDefinitionList stored(m_services.definitionServices());
    QString error;
    ASSERT_TRUE(stored.Load(nullptr, error)) << error.toStdString();
    ASSERT_EQ(stored.GetCount(), 1);
    // Both entries feed one criterion: their ST values, Running and Stopped, are joined by a
    // semicolon.
    EXPECT_EQ(stored.GetAt(0).GetCriterion(0).GetValue(), QStringLiteral("Running;Stopped"));
    EXPECT_EQ(stored.GetAt(0).GetFlags(), 74U);
}

TEST_F(DisplayFilterWizardTest, WithoutTheRightTheCommandStaysDisabled)
{
    LogOnAs(QStringLiteral("bob"), QStringLiteral("secret"), {});
    customdisplay::CCusDspDef definition = test::MakeDefinition({ { "NA", "Name" } });
    definition.SetPreScript({ QStringLiteral("# {{NO_AGENT_SCRIPTS") });
    // Editors and a selected entry are both supplied in this test, so the missing right is what
    // keeps the command disabled.
    m_template->SetFilterEditors(&m_editors);
    CDspFrame* frame = Open(definition);
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    Feed(view, test::Lines({ "NA : sshd", "@" }));
    view.selectAll();
    EXPECT_FALSE(Enabled(kFilterWizard));
}

} // namespace display_filter_wizard_test
} // namespace tw::display
