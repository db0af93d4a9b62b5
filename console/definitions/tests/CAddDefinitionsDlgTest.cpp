#include "console/definitions/ui/AddDefinitionsKinds.h"

#include "console/definitions/tests/FixedServices.h"
#include "console/definitions/tests/IncludeFilesSample.h"

#include "console/ui/CColorListCtrl.h"

#include <QAbstractButton>
#include <QRadioButton>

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
    template <class Button = QAbstractButton> static Button* Control(QWidget& dialog, int id)
    {
        return dialog.findChild<Button*>(QString::number(id));
    }

    test::FixedServices m_fixed;
};

TEST_F(CAddDefinitionsDlgTest, AllRowsStartTickedAndAddKeepsOnlyTheTickedOnes)
{
    CAddIncludeFilesDlg dialog(kAddIncludeFiles, nullptr, IncludeLines(), nullptr, m_fixed.Services());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add Include Files"));
    ui::CColorListCtrl& list = *dialog.List();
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
    EXPECT_TRUE(dialog.IsRenameMode());

    CAddIncludeFilesDlg files(kAddIncludeFiles, nullptr, IncludeLines(), nullptr, m_fixed.Services());
    files.show();
    auto* properties = Control(files, CAddDefinitionsDlg::IDC_PROPERTIES);
    EXPECT_FALSE(properties->isEnabled());
    files.List()->SelectItem(0, true);
    EXPECT_TRUE(properties->isEnabled());
    files.List()->SelectItem(1, true);
    EXPECT_FALSE(properties->isEnabled());
}

} // namespace cadd_definitions_dlg_test
} // namespace tw::definitions
