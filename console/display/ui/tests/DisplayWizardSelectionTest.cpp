// What a display window's "Alarm &Wizard" and "Filter Wi&zard" store is
// offered at once by the main frame's selection pane, in the category of
// its kind, without a restart or a definitions manager in between, as the
// tree's selected node, scrolled into view below the user's other
// definitions; a save that replaced the entry of its title selects that one.

#include "console/alarms/AlarmDefinitionList.h"
#include "console/alarms/FilterDefinitionList.h"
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

#include <QItemSelectionModel>

#include <functional>
#include <optional>
#include <tuple>

namespace tw::display {
namespace display_wizard_selection_test {

struct WizardCase {
    const char* name;
    int command;
    shell::Privilege right;
    int category;
    const char* stored;
    std::function<void()> answerWizard;
    // Stores definitions of the kind with those titles (StoreTitles).
    std::function<QString(ConsoleServices&, const QStringList&)> store;
};

void PrintTo(const WizardCase& wizard, std::ostream* out)
{
    *out << wizard.name;
}

// Stores definitions of that record type and those titles in the console's
// list that `list` gives, and its file; the save's error text.
template <class Record, auto list> QString StoreTitles(ConsoleServices& services, const QStringList& titles)
{
    auto& definitions = (services.*list)();
    for (const QString& title : titles) {
        Record record;
        record.SetTitle(title);
        definitions.Add(record);
    }
    QString error;
    definitions.Save(error);
    return error;
}

// The wizard, and whether a definition of its title was stored before.
using SelectionCase = std::tuple<WizardCase, bool>;

class DisplayWizardSelectionTest : public test::DisplayWindowFixture,
                                   public ::testing::WithParamInterface<SelectionCase> {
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
    const auto& [wizard, replaces] = GetParam();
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

    // More of the user's definitions above it than the pane shows at once.
    QStringList earlier;
    for (int i = 1; i <= 80; ++i)
        earlier.append(QStringLiteral("Disk %1").arg(i, 2, 10, QLatin1Char('0')));
    if (replaces)
        earlier.append(QString::fromUtf8(wizard.stored));
    ASSERT_EQ(wizard.store(m_services, earlier), QString());
    pane.RefreshTree();
    const int before = selection::test::Dump(tree->Model()).size();

    if (replaces)
        m_boxes.Answer({ BoxAnswer::Yes });
    wizard.answerWizard();
    m_frame->Router().Bars().Action(wizard.command)->trigger();

    const QModelIndex stored = selection::test::FindNode(tree->Model(), path);
    ASSERT_TRUE(stored.isValid()) << selection::test::Dump(tree->Model()).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(selection::test::Dump(tree->Model()).size(), replaces ? before : before + 1);
    EXPECT_EQ(tree->currentIndex(), stored);
    EXPECT_TRUE(tree->selectionModel()->isSelected(stored));
    EXPECT_EQ(tree->selectionModel()->selectedIndexes().size(), 1);
    const QRect shown = tree->visualRect(stored);
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_TRUE(tree->viewport()->rect().contains(shown))
        << "node at " << shown.y() << ", view " << tree->viewport()->height() << " high";
}

INSTANTIATE_TEST_SUITE_P(Wizards, DisplayWizardSelectionTest,
    ::testing::Combine(
        ::testing::Values(
            WizardCase { "alarm", 34308, shell::Privilege::DefineAlarms, selection::kAlarmsCategory,
                "Services: <New Alarm>",
                [] { alarms::test::FinishNextWizardAndEditor<alarms::CAlarmCreate>(QStringLiteral("Name")); },
                StoreTitles<alarms::CAlarmDefinition, &ConsoleServices::alarmDefinitions> },
            WizardCase { "filter", 34309, shell::Privilege::DefineFilters, selection::kFiltersCategory,
                "Services: <New Filter>",
                [] { alarms::test::FinishNextWizardAndEditor<alarms::CFilterPropertySheet>(QStringLiteral("Status")); },
                StoreTitles<alarms::CFilterDefinition, &ConsoleServices::filterDefinitions> }),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<SelectionCase>& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_replaced" : "_added");
    });

} // namespace display_wizard_selection_test
} // namespace tw::display
