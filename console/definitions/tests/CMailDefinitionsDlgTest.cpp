/*
 * Checks which choice the mail dialog offers first, depending on whether definitions are
 * highlighted, and that the product text comes back exactly as entered. Controls are found by
 * object name, and the results are read after the dialog has been accepted.
 */
#include "console/definitions/ui/CMailDefinitionsDlg.h"

#include "console/ui/tests/DialogTestSupport.h"

#include <QAbstractButton>
#include <QComboBox>

#include <gtest/gtest.h>

namespace tw::definitions {
namespace cmail_definitions_dlg_test {

QAbstractButton* Button(QWidget& dialog, int id)
{
    return dialog.findChild<QAbstractButton*>(QString::number(id));
}

// The second constructor argument tells whether there is a highlight. Without one, "all" is preset
// and "selected" is disabled; with one, "selected" is preset.
TEST(CMailDefinitionsDlgTest, SelectedIsOfferedOnlyForAHighlight)
{
    CMailDefinitionsDlg all(nullptr, false, QStringLiteral("Tarnwell"));
    all.show();
    EXPECT_TRUE(Button(all, CMailDefinitionsDlg::IDC_ALL)->isChecked());
    EXPECT_FALSE(Button(all, CMailDefinitionsDlg::IDC_SELECTED)->isEnabled());
    EXPECT_EQ(all.findChild<QComboBox*>(QStringLiteral("1338"))->currentText(), QStringLiteral("Tarnwell"));
    all.accept();
    EXPECT_TRUE(all.IsSendAll());
    EXPECT_EQ(all.GetProductText(), QStringLiteral("Tarnwell"));

    CMailDefinitionsDlg some(nullptr, true, QStringLiteral("Tarnwell"));
    some.show();
    EXPECT_TRUE(Button(some, CMailDefinitionsDlg::IDC_SELECTED)->isChecked());
    some.accept();
    EXPECT_FALSE(some.IsSendAll());
}

TEST(CMailDefinitionsDlgTest, ATypedProductIsSentAsTypedNotCompletedFromTheList)
{
    CMailDefinitionsDlg dialog(nullptr, false, QStringLiteral("Tarnwell"));
    dialog.show();
    // Apart from case, "tar" is the start of "Tarnwell", so a combo box with Qt's usual inline
    // completion would replace it.
    ui::test::TypeIntoCombo(*dialog.findChild<QComboBox*>(QStringLiteral("1338")), QStringLiteral("tar"));
    QTest::mouseClick(Button(dialog, CMailDefinitionsDlg::IDOK), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetProductText(), QStringLiteral("tar")) << "not the offered Tarnwell";
}

} // namespace cmail_definitions_dlg_test
} // namespace tw::definitions
