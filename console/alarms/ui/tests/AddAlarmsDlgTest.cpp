/*
 * Checks the dialogs that add filters and alarms from a text, each fed with lines that a
 * definition list of the same kind has just serialized. Each test builds a source list of two
 * entries, Disk with two comment lines and Memory with none, and hands its lines to the dialog.
 * One shared check then reads the rows, unticks Disk, presses Add and looks at what is left in the
 * parsed list. The source entries and the expected texts therefore have to be changed together.
 */
#include "console/alarms/ui/AddAlarmsKinds.h"

#include "console/definitions/IncludeFiles.h"
#include "console/definitions/tests/FixedServices.h"
#include "console/scripts/IncludeResolver.h"
#include "console/ui/CColorListCtrl.h"

#include <QAbstractButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace tw::alarms {
namespace add_alarms_dlg_test {

using definitions::CAddDefinitionsDlg;

class AddAlarmsDlgTest : public ::testing::Test {
protected:
    // The controls carry their number as object name. The result is null when no child has both
    // that name and the requested class.
    template <class Button = QAbstractButton> static Button* Control(QWidget& dialog, int id)
    {
        return dialog.findChild<Button*>(QString::number(id));
    }

    // The dialog shows "Add <kind>", the entries with their first comment
    // line (empty without one), no keep option, and Add leaves the ticked
    // entries in the parsed list.
    template <class Dialog> static void ExpectRowsAndAdd(Dialog& dialog, const QString& kind)
    {
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add ") + kind);
        ui::CColorListCtrl& list = *dialog.List();
        // An assertion ends only this helper, not the calling test, so the calls to it stand last
        // in their tests.
        ASSERT_EQ(list.model()->rowCount(), 2);
        EXPECT_EQ(list.GetItemsToArray(1), QStringList({ QStringLiteral("Disk"), QStringLiteral("Memory") }));
        EXPECT_EQ(list.GetItemsToArray(2), QStringList({ QStringLiteral("first line"), QString() }));
        EXPECT_FALSE(Control<QRadioButton>(dialog, CAddDefinitionsDlg::IDC_KEEP)->isEnabled());
        // Row 0 is Disk. No row is ticked by the test, so Memory coming through also shows that
        // entries start ticked.
        list.SetCheck(0, false);
        Control(dialog, CAddDefinitionsDlg::IDOK)->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        QStringList titles;
        dialog.GetParsedList().GetTitles(titles);
        EXPECT_EQ(titles, QStringList({ QStringLiteral("Memory") }));
    }

    // The order matters: the include files are built over these services and the resolver over the
    // include files.
    definitions::test::FixedServices m_fixed;
    definitions::CIncludeFiles m_includeFiles { m_fixed.Services() };
    scripts::CIncludeResolver m_resolver { m_includeFiles };
};

TEST_F(AddAlarmsDlgTest, FiltersShowTheFirstCommentLine)
{
    CFilterDefinitionList source(m_fixed.Services());
    CFilterDefinition disk;
    disk.SetTitle(QStringLiteral("Disk"));
    disk.SetCommentLines({ QStringLiteral("first line"), QStringLiteral("second line") });
    source.Add(disk);
    CFilterDefinition memory;
    memory.SetTitle(QStringLiteral("Memory"));
    source.Add(memory);
    QStringList lines;
    source.SerializeAll(lines);

    CAddFiltersDlg dialog(kAddFilters, nullptr, lines, nullptr, m_fixed.Services());
    ExpectRowsAndAdd(dialog, QStringLiteral("Filters"));
}

TEST_F(AddAlarmsDlgTest, AlarmsShowTheFirstCommentLine)
{
    CAlarmDefinitionList source(m_fixed.Services(), m_resolver);
    CAlarmDefinition disk;
    disk.InitNew(QStringLiteral("ann"), m_fixed.Services().Now());
    disk.SetTitle(QStringLiteral("Disk"));
    disk.SetComment({ QStringLiteral("first line"), QStringLiteral("second line") });
    source.Add(disk);
    CAlarmDefinition memory;
    memory.InitNew(QStringLiteral("ann"), m_fixed.Services().Now());
    memory.SetTitle(QStringLiteral("Memory"));
    // Clears the comment explicitly, so the empty column does not depend on what InitNew leaves
    // there.
    memory.SetComment({});
    source.Add(memory);
    QStringList lines;
    source.SerializeAll(lines);

    CAddAlarmsDlg dialog(kAddAlarms, nullptr, lines, nullptr, m_fixed.Services(), m_resolver);
    ExpectRowsAndAdd(dialog, QStringLiteral("Alarms"));
}

} // namespace add_alarms_dlg_test
} // namespace tw::alarms
