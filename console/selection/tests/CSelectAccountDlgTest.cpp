/*
 * Tests the dialogs that choose an account or library, a user or group, the owner of definitions,
 * and a file to save entries to. Each test builds a dialog without a parent, works it through its
 * list, its buttons or accept(), and then reads the choice from the getters. The dialogs are shown
 * but never run modally, so a test can go on using one after a click that did not close it.
 */
#include "console/selection/ui/CSelectAccountDlg.h"
#include "console/selection/ui/CSaveEntriesDlg.h"
#include "console/selection/ui/CSelectAccountOrGroupDlg.h"
#include "console/selection/ui/CSelectDefinitionDlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace tw::selection {
namespace cselect_account_dlg_test {

QAbstractButton* Button(QWidget& dialog, int id)
{
    // Relies on each button's object name being its ID in decimal. Asking for QAbstractButton
    // covers push buttons, radio buttons and check boxes alike; an ID that is not there gives
    // null.
    return dialog.findChild<QAbstractButton*>(QString::number(id));
}

TEST(CSelectAccountDlgTest, LibrariesFollowTheSortedUsersWithoutTheirPrefix)
{
    // Both lists are passed out of order. "Bob" has to come before "bob", since a capital B (66)
    // is less than a small one (98).
    CSelectAccountDlg dialog(nullptr, true, { QStringLiteral("bob"), QStringLiteral("Bob") },
        { QStringLiteral("{Library} Sales"), QStringLiteral("Archive") });
    dialog.show();
    QStringList lines;
    for (int row = 0; row < dialog.List()->count(); ++row)
        lines.append(dialog.List()->item(row)->text());
    EXPECT_EQ(lines,
        QStringList({ QStringLiteral("User:\tBob"), QStringLiteral("User:\tbob"), QStringLiteral("Library:\tArchive"),
            QStringLiteral("Library:\tSales") }));
    EXPECT_TRUE(Button(dialog, CSelectAccountDlg::IDOK)->isEnabled());
    // Rows 0 and 1 are the users and 2 and 3 the libraries, so this picks "Sales".
    dialog.List()->setCurrentRow(3);
    dialog.accept();
    // The result is the bare name, without the "Library:" label of the line or the "{Library}"
    // prefix of the input.
    EXPECT_EQ(dialog.GetAccount(), QStringLiteral("Sales"));
    EXPECT_TRUE(dialog.IsLibrary());
}

TEST(CSelectAccountDlgTest, WithoutAccountsOkStaysDisabledButADoubleClickChooses)
{
    CSelectAccountDlg dialog(nullptr, true, {}, { QStringLiteral("{Library} Sales") });
    dialog.show();
    EXPECT_FALSE(Button(dialog, CSelectAccountDlg::IDOK)->isEnabled());
    dialog.List()->setCurrentRow(0);
    // Emits the list's signal directly, so the test covers the dialog's reaction and not the mouse
    // handling of the list.
    emit dialog.List()->itemDoubleClicked(dialog.List()->item(0));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetAccount(), QStringLiteral("Sales"));

    // The false second argument leaves libraries out, so of the two names given only the user is
    // listed.
    CSelectAccountDlg users(nullptr, false, { QStringLiteral("ann") }, { QStringLiteral("{Library} Sales") });
    users.show();
    EXPECT_EQ(users.List()->count(), 1);
    // No row was chosen by the test: the first one counts as chosen from the start.
    users.accept();
    EXPECT_EQ(users.GetAccount(), QStringLiteral("ann"));
    EXPECT_FALSE(users.IsLibrary());
}

// Ctrl+click takes the only selection off: OK then chooses nothing, where
// the row still current is no choice the user can see.
TEST(CSelectAccountDlgTest, OkWithTheSelectionTakenOffChoosesNothing)
{
    CSelectAccountDlg dialog(nullptr, false, { QStringLiteral("ann"), QStringLiteral("bob") }, {});
    dialog.show();
    QListWidget& list = *dialog.List();
    // The Ctrl+click below only takes a selection off if the row is selected to begin with, hence
    // the ASSERT.
    ASSERT_TRUE(list.item(0)->isSelected());
    // Item rectangles are in viewport coordinates, so the click has to go to the viewport and not
    // to the list widget.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, list.visualItemRect(list.item(0)).center());
    ASSERT_TRUE(list.selectedItems().isEmpty());
    Button(dialog, CSelectAccountDlg::IDOK)->click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.GetAccount().isEmpty());

    // The refused OK must leave the dialog usable: a plain click selects the other row and the
    // next OK goes through.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, list.visualItemRect(list.item(1)).center());
    Button(dialog, CSelectAccountDlg::IDOK)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetAccount(), QStringLiteral("bob"));
}

TEST(CSelectAccountOrGroupDlgTest, CurrentChoiceAndNone)
{
    // "admins" is found as "Admins" without regard to case, and the result below has the spelling
    // of the group list.
    CSelectAccountOrGroupDlg dialog(nullptr, QStringLiteral("SERVER1"), QStringLiteral("admins"),
        { QStringLiteral("root"), QStringLiteral("ann") }, { QStringLiteral("Admins") }, true);
    dialog.show();
    EXPECT_EQ(Button(dialog, CSelectAccountOrGroupDlg::IDC_DEFAULT)->text(),
        QStringLiteral("&Save as default for 'SERVER1'"));
    EXPECT_TRUE(Button(dialog, CSelectAccountOrGroupDlg::IDC_GROUP)->isChecked());
    dialog.accept();
    EXPECT_EQ(dialog.GetSelection(), QStringLiteral("Admins"));
    EXPECT_TRUE(dialog.GetSaveAsDefault());

    // Without groups the group button is disabled, and the button for no choice closes the dialog
    // at once as accepted, with an empty selection.
    CSelectAccountOrGroupDlg none(nullptr, QStringLiteral("SERVER1"), QString(), { QStringLiteral("root") }, {}, false);
    none.show();
    EXPECT_FALSE(Button(none, CSelectAccountOrGroupDlg::IDC_GROUP)->isEnabled());
    Button(none, CSelectAccountOrGroupDlg::IDC_NONE)->click();
    EXPECT_EQ(none.result(), QDialog::Accepted);
    EXPECT_TRUE(none.GetSelection().isEmpty());
}

TEST(CSelectDefinitionDlgTest, OnlyMappingsOfTheKindAreListedWithTheirOwnIndex)
{
    // The last number of a mapping is a set of bits. For kind 512, 513 & 512 is 512 and "jim" is
    // listed; 1 & 512 is 0 and the library is not.
    const QList<MappedOwner> mappings
        = { { QString(), QStringLiteral("Alarms Library"), 1 }, { QStringLiteral("jim"), QString(), 512 | 1 } };
    CSelectDefinitionDlg dialog(nullptr, 512, QStringLiteral("Telnet Clients"), QStringLiteral("ann"), mappings);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select \"Telnet Clients\" definitions..."));
    ASSERT_EQ(dialog.List()->rowCount(), 2);
    EXPECT_EQ(dialog.List()->item(0, 0)->text(), QStringLiteral("    Own"));
    EXPECT_EQ(dialog.List()->item(0, 1)->text(), QStringLiteral("ann"));
    EXPECT_EQ(dialog.List()->item(1, 0)->text(), QStringLiteral("    Mapped User"));
    dialog.List()->selectRow(1);
    dialog.accept();
    // The owner index counts all mappings, from 1, and not the rows shown: "jim" is in row 1 of
    // the list but is the second mapping.
    EXPECT_EQ(dialog.GetOwnerIndex(), 2);

    // Kind 0 has no bit in common with either mapping, so only the own row remains.
    CSelectDefinitionDlg schedules(nullptr, 0, QStringLiteral("Schedules"), QStringLiteral("ann"), mappings);
    schedules.show();
    EXPECT_EQ(schedules.List()->rowCount(), 1);
    CSelectDefinitionDlg unnamed(nullptr, 4, QString(), QStringLiteral("ann"), mappings);
    EXPECT_EQ(unnamed.windowTitle(), QStringLiteral("Select definitions..."));
}

TEST(CSaveEntriesDlgTest, SaveWaitsForAChosenFile)
{
    QString started;
    // The callback stands in for the file chooser: it records the path it was offered and returns
    // a fixed choice.
    CSaveEntriesDlg dialog(
        nullptr, QStringLiteral("/tmp/Alarm Definitions.txt"), false, [&](QWidget*, const QString& start) {
            started = start;
            return QStringLiteral("/tmp/out.txt");
        });
    dialog.show();
    EXPECT_FALSE(Button(dialog, CSaveEntriesDlg::IDOK)->isEnabled());
    EXPECT_FALSE(Button(dialog, CSaveEntriesDlg::IDC_SELECTED)->isEnabled());
    EXPECT_TRUE(Button(dialog, CSaveEntriesDlg::IDC_ALL)->isChecked());
    Button(dialog, CSaveEntriesDlg::IDC_SELECT)->click();
    EXPECT_EQ(started, QStringLiteral("/tmp/Alarm Definitions.txt"));
    // An ASSERT, because a click on a disabled button does nothing and the checks after it would
    // then mislead.
    ASSERT_TRUE(Button(dialog, CSaveEntriesDlg::IDOK)->isEnabled());
    Button(dialog, CSaveEntriesDlg::IDOK)->click();
    EXPECT_EQ(dialog.GetFileName(), QStringLiteral("/tmp/out.txt"));
    EXPECT_TRUE(dialog.IsSaveAll());

    // With true as third argument the choice of selected entries is on from the start. The chooser
    // is not called in this part.
    CSaveEntriesDlg selected(nullptr, QStringLiteral("x"), true, [](QWidget*, const QString&) { return QString(); });
    selected.show();
    EXPECT_TRUE(Button(selected, CSaveEntriesDlg::IDC_SELECTED)->isChecked());
}

} // namespace cselect_account_dlg_test
} // namespace tw::selection
