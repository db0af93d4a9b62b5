// What a display window's "Alarm &Wizard" and "Filter Wi&zard" store is
// offered at once by the main frame's selection pane, in the category of
// its kind, without a restart or a definitions manager in between.

#include "console/alarms/ui/CAlarmCreate.h"
#include "console/alarms/ui/CFilterPropertySheet.h"
#include "console/alarms/ui/tests/WizardDriving.h"
#include "console/core/Privilege.h"
#include "console/display/tests/DisplayTestData.h"
#include "console/display/ui/CDspDocTemplate.h"
#include "console/display/ui/CDspFrame.h"
#include "console/display/ui/CDspGridView.h"
#include "console/display/ui/tests/DisplayWindowFixture.h"
#include "console/selection/SelectionNodes.h"
#include "console/selection/tests/TreeDump.h"
#include "console/selection/ui/CSelectOptionBarTreeCtrl.h"
#include "console/selection/ui/CSelectionDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace tw::display {
namespace display_wizard_selection_test {

struct WizardCase {
    const char* name;
    int command;
    shell::Privilege right;
    int category;
    const char* stored;
    std::function<void()> answerWizard;
};

void PrintTo(const WizardCase& wizard, std::ostream* out)
{
    *out << wizard.name;
}

class DisplayWizardSelectionTest : public test::DisplayWindowFixture, public ::testing::WithParamInterface<WizardCase> {
protected:
    // Taken as the console takes them, once the main frame is up.
    void UseEditors()
    {
        m_alarmEditors.emplace(m_services.alarmEditorContext(false));
        m_filterEditors.emplace(m_services.filterEditorContext(false));
        m_template->SetAlarmEditors(&*m_alarmEditors);
        m_template->SetFilterEditors(&*m_filterEditors);
    }

    std::optional<alarms::AlarmEditorContext> m_alarmEditors;
    std::optional<alarms::FilterEditorContext> m_filterEditors;
};

TEST_P(DisplayWizardSelectionTest, TheStoredDefinitionIsInTheSelectionPaneAtOnce)
{
    const WizardCase& wizard = GetParam();
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), { int(wizard.right) });
    UseEditors();
    CDspFrame* frame = Open(ServicesDefinition());
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    Feed(view, test::Lines({ "NA : sshd", "ST : Running", "@" }));
    view.selectAll();
    ASSERT_TRUE(Enabled(wizard.command));

    selection::CSelectionDlg& pane = *m_frame->GetSelectionBar();
    pane.RefreshTree();
    const selection::CSelectOptionBarTreeCtrl* tree = pane.Tree(wizard.category);
    ASSERT_NE(tree, nullptr);
    const QStringList path { QStringLiteral("Own Library"), QString::fromUtf8(wizard.stored) };
    ASSERT_FALSE(selection::test::FindNode(tree->Model(), path).isValid());

    wizard.answerWizard();
    m_frame->Router().Bars().Action(wizard.command)->trigger();

    EXPECT_TRUE(selection::test::FindNode(tree->Model(), path).isValid())
        << selection::test::Dump(tree->Model()).join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Wizards, DisplayWizardSelectionTest,
    ::testing::Values(
        WizardCase { "alarm", 34308, shell::Privilege::DefineAlarms, selection::kAlarmsCategory,
            "Services: <New Alarm>",
            [] { alarms::test::FinishNextWizardAndEditor<alarms::CAlarmCreate>(QStringLiteral("Name")); } },
        WizardCase { "filter", 34309, shell::Privilege::DefineFilters, selection::kFiltersCategory,
            "Services: <New Filter>",
            [] { alarms::test::FinishNextWizardAndEditor<alarms::CFilterPropertySheet>(QStringLiteral("Status")); } }),
    [](const ::testing::TestParamInfo<WizardCase>& info) { return std::string(info.param.name); });

} // namespace display_wizard_selection_test
} // namespace tw::display
