/*
 * Drives the add dialogs for include files and integration classes through their own buttons.
 * Sample definitions are serialised to lines, the dialog parses these into rows, and the tests
 * tick, select and click before reading the outcome from the dialog's modes and its parsed list.
 * The dialogs are shown rather than executed, so a test keeps control while they are open; the
 * entry opened by Properties is modal and has to be served from a timer.
 */
#include "console/definitions/ui/AddDefinitionsKinds.h"

#include "console/definitions/tests/FixedServices.h"
#include "console/definitions/tests/IncludeFilesSample.h"
#include "console/definitions/ui/IncludeFileDlg.h"

#include "console/access/SessionAccount.h"
#include "console/connections/tests/AuthSvrTestBed.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/ui/CColorListCtrl.h"
#include "platform/desktop/tests/RecordedOpener.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace tw::definitions {
namespace cadd_definitions_dlg_test {

class CAddDefinitionsDlgTest : public ::testing::Test {
protected:
    QStringList IncludeLines()
    {
        QStringList lines;
        test::SampleIncludeFiles(m_fixed.Services()).SerializeAll(lines);
        return lines;
    }
    // Finds a control by its object name, which is the decimal text of its id. The result is null
    // when no child has that name and type, and the tests use it unchecked, so a renumbered
    // control crashes the test instead of failing an expectation.
    template <class Button = QAbstractButton> static Button* Control(QWidget& dialog, int id)
    {
        return dialog.findChild<Button*>(QString::number(id));
    }

    // GoogleTest builds a new fixture for each test, so an editor registered in one test cannot
    // reach the next. The same services feed both the sample and the dialogs.
    test::FixedServices m_fixed;
};

TEST_F(CAddDefinitionsDlgTest, AllRowsStartTickedAndAddKeepsOnlyTheTickedOnes)
{
    CAddIncludeFilesDlg dialog(kAddIncludeFiles, nullptr, IncludeLines(), nullptr, m_fixed.Services());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add Include Files"));
    ui::CColorListCtrl& list = *dialog.List();
    // The row count is asserted because the checks below index into rows 0 to 2.
    ASSERT_EQ(list.model()->rowCount(), 3);
    EXPECT_EQ(list.GetItemsToArray(1),
        QStringList({ QStringLiteral("Common"), QStringLiteral("Empty"), QStringLiteral("Größe €") }));
    EXPECT_EQ(list.model()->index(0, 2).data().toString(), QStringLiteral("5 lines"));
    EXPECT_EQ(list.GetCheckedCount(), 3);
    // The "Add" column shows only the tick.
    EXPECT_TRUE(list.model()->index(0, 0).data().toString().isEmpty());

    auto* add = Control(dialog, CAddDefinitionsDlg::IDOK);
    auto* none = Control(dialog, CAddDefinitionsDlg::IDC_NONE);
    auto* all = Control(dialog, CAddDefinitionsDlg::IDC_ALL);
    none->click();
    EXPECT_FALSE(add->isEnabled());
    all->click();
    EXPECT_TRUE(add->isEnabled());
    // Unticking row 1, "Empty", leaves rows 0 and 2, so the parsed list must end up with "Common"
    // and "Größe €".
    list.SetCheck(1, false);
    // Include files may keep the user's customisations.
    auto* keep = Control<QRadioButton>(dialog, CAddDefinitionsDlg::IDC_KEEP);
    EXPECT_TRUE(keep->isEnabled());
    keep->click();
    add->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.IsKeepCustomisationsMode());
    QStringList titles;
    dialog.GetParsedList().GetTitles(titles);
    EXPECT_EQ(titles, QStringList({ QStringLiteral("Common"), QStringLiteral("Größe €") }));
}

TEST_F(CAddDefinitionsDlgTest, PropertiesNeedsOneRowAndOtherKindsCannotKeepCustomisations)
{
    QStringList lines;
    CIntegrationClasses classes(m_fixed.Services());
    classes.SerializeAll(lines);
    CAddIntegrationClassesDlg dialog(kAddIntegrationClasses, nullptr, lines, nullptr, m_fixed.Services());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add Integration Classes"));
    EXPECT_FALSE(Control<QRadioButton>(dialog, CAddDefinitionsDlg::IDC_KEEP)->isEnabled());
    // Nothing parsed: only Cancel closes it.
    EXPECT_FALSE(Control(dialog, CAddDefinitionsDlg::IDOK)->isEnabled());
    // Rename is the mode in force when no choice has been made.
    EXPECT_TRUE(dialog.IsRenameMode());

    CAddIncludeFilesDlg files(kAddIncludeFiles, nullptr, IncludeLines(), nullptr, m_fixed.Services());
    files.show();
    auto* properties = Control(files, CAddDefinitionsDlg::IDC_PROPERTIES);
    EXPECT_FALSE(properties->isEnabled());
    files.List()->SelectItem(0, true);
    EXPECT_TRUE(properties->isEnabled());
    // This adds row 1 to the selection instead of replacing row 0: with two rows selected,
    // Properties is disabled again.
    files.List()->SelectItem(1, true);
    EXPECT_FALSE(properties->isEnabled());
}

// Properties may rename an entry: it keeps its tick and its selection, so
// that Add still takes it.
TEST_F(CAddDefinitionsDlgTest, AnEntryRenamedInItsPropertiesStaysTickedAndSelected)
{
    // Order matters here: locals are destroyed in reverse, so the session goes before the client,
    // boxes and services it was built from.
    connections::testing::AuthSvrTestBed bed;
    const std::unique_ptr<connections::CAuthSvrClient> client = bed.MakeClient();
    tw::test::RecordedBoxes boxes;
    desktop::test::RecordedOpener opener;
    access::CSessionAccount session(m_fixed.Services(), *client, boxes);
    session.SetUserName(QStringLiteral("ann"));
    IncludeFileDlgEditor editor(nullptr, { session, boxes, opener, {} });
    // Properties finds the editor for an include file through this registration. The editor is a
    // local object, so it is taken out again at the end of the test.
    m_fixed.Editors().add(kFileDefinitions, editor);

    CAddIncludeFilesDlg dialog(kAddIncludeFiles, nullptr, IncludeLines(), nullptr, m_fixed.Services());
    dialog.show();
    ui::CColorListCtrl& list = *dialog.List();
    list.SetCheck(0, false);
    list.SelectItem(2, true);
    // The click on Properties does not return until the entry's dialog closes. The timer is
    // therefore queued first and fires inside that dialog's event loop, where it types the new
    // title and presses the button that accepts it.
    QTimer::singleShot(0, [] {
        auto* entry = qobject_cast<CIncludeFileDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(entry, nullptr);
        entry->findChild<QLineEdit*>(QStringLiteral("1064"))->setText(QStringLiteral("Sizes"));
        entry->findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    Control(dialog, CAddDefinitionsDlg::IDC_PROPERTIES)->click();
    ASSERT_EQ(list.GetItemsToArray(1),
        QStringList({ QStringLiteral("Common"), QStringLiteral("Empty"), QStringLiteral("Sizes") }));
    EXPECT_FALSE(list.GetCheck(0)) << "the other ticks stay as they were";
    EXPECT_TRUE(list.GetCheck(2));
    EXPECT_TRUE(list.IsItemSelected(2));
    Control(dialog, CAddDefinitionsDlg::IDOK)->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    QStringList titles;
    dialog.GetParsedList().GetTitles(titles);
    // The parsed list does not follow the rows: they show "Empty" above "Sizes", yet "Sizes" comes
    // first here.
    EXPECT_EQ(titles, QStringList({ QStringLiteral("Sizes"), QStringLiteral("Empty") }));
    m_fixed.Editors().remove(kFileDefinitions);
}

} // namespace cadd_definitions_dlg_test
} // namespace tw::definitions
