/*
 * Checks a dialog that asks whether an action applies to all entries or just the selected ones.
 * Whether a selection exists is passed in, and it decides which radio button starts checked. The
 * scope is committed on accepting, so the tests click buttons and then compare the dialog's result
 * with its scope.
 */
#include "console/ui/CSelectEntriesDlg.h"
#include "console/ui/CEntriesDlg.h"
#include "console/ui/tests/DialogTestSupport.h"

#include <QPushButton>
#include <QRadioButton>

#include <type_traits>

namespace cselect_entries_dlg_test {

using namespace tw::ui;
using namespace tw::ui::test;

// The two names must be one type, or the build stops.
static_assert(std::is_same_v<CEntriesDlg, CSelectEntriesDlg>);

// Controls are named by their number. An unknown number gives null, which the callers use
// unchecked, so pass ids the dialog really has.
QRadioButton* radio(const CSelectEntriesDlg& dialog, int id)
{
    return dialog.findChild<QRadioButton*>(QString::number(id));
}

using CSelectEntriesDlgTest = DialogTest;

TEST_F(CSelectEntriesDlgTest, WithoutASelectionOnlyAllEntries)
{
    CSelectEntriesDlg dialog(&mainWindow, &store, false, QStringLiteral("Erase From Display"));
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Erase From Display"));
    EXPECT_TRUE(radio(dialog, CSelectEntriesDlg::IDC_ALL)->isChecked());
    EXPECT_FALSE(radio(dialog, CSelectEntriesDlg::IDC_SELECTED)->isEnabled());
    // The button named "1" accepts the dialog and the one named "2" rejects it.
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetScope(), CSelectEntriesDlg::AllEntries);
}

TEST_F(CSelectEntriesDlgTest, WithASelectionStartsOnTheSelectedEntries)
{
    CSelectEntriesDlg dialog(&mainWindow, &store, true, QStringLiteral("Erase From Display"));
    // The scope is already valid before the dialog is shown, so a caller may read it at any time.
    EXPECT_EQ(dialog.GetScope(), CSelectEntriesDlg::SelectedEntries);
    dialog.show();
    EXPECT_TRUE(radio(dialog, CSelectEntriesDlg::IDC_SELECTED)->isChecked());
    EXPECT_TRUE(radio(dialog, CSelectEntriesDlg::IDC_SELECTED)->isEnabled());
    // Checks the other radio button without accepting, so a scope that followed the clicks at once
    // would be caught after Cancel.
    QTest::mouseClick(radio(dialog, CSelectEntriesDlg::IDC_ALL), Qt::LeftButton);
    // Cancel keeps the scope it opened on.
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("2")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.GetScope(), CSelectEntriesDlg::SelectedEntries);
    // The same object is shown again after being rejected; this time accepting makes the clicked
    // choice the scope.
    dialog.show();
    QTest::mouseClick(radio(dialog, CSelectEntriesDlg::IDC_ALL), Qt::LeftButton);
    dialog.accept();
    EXPECT_EQ(dialog.GetScope(), CSelectEntriesDlg::AllEntries);
}

} // namespace cselect_entries_dlg_test
