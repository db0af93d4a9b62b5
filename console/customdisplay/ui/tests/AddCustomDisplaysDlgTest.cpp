/*
 * Runs the Add dialog on one serialised display and checks its title, its comment column and the
 * mode that keeps the user's changes.
 */
#include "console/customdisplay/ui/AddCustomDisplaysKind.h"

#include "console/definitions/IncludeFiles.h"
#include "console/definitions/tests/FixedServices.h"
#include "console/scripts/IncludeResolver.h"
#include "console/ui/CColorListCtrl.h"

#include <QRadioButton>

#include <gtest/gtest.h>

namespace tw::customdisplay {
namespace add_custom_displays_dlg_test {

TEST(AddCustomDisplaysDlgTest, CustomDisplaysMayKeepTheUsersCustomisations)
{
    definitions::test::FixedServices fixed;
    definitions::CIncludeFiles files(fixed.Services());
    scripts::CIncludeResolver resolver(files);
    CCusDspList source(fixed.Services(), resolver);
    CCusDspDef disk;
    disk.SetTitle(QStringLiteral("Disk"));
    disk.SetDescription({ QStringLiteral("Free space"), QStringLiteral("second") });
    source.Add(disk);
    // The dialog gets the lines the store itself writes, so this also covers reading them back
    // into a list.
    QStringList lines;
    source.SerializeAll(lines);

    CAddCustomDisplaysDlg dialog(kAddCustomDisplays, nullptr, lines, nullptr, fixed.Services(), resolver);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add Custom Displays"));
    EXPECT_EQ(dialog.List()->model()->index(0, 2).data().toString(), QStringLiteral("Free space"));
    // The button is looked up by object name, which is its control number as text. A null result
    // has to stop the test before the pointer is used.
    auto* keep = dialog.findChild<QRadioButton*>(QString::number(definitions::CAddDefinitionsDlg::IDC_KEEP));
    ASSERT_NE(keep, nullptr);
    EXPECT_TRUE(keep->isEnabled());
    keep->click();
    dialog.accept();
    EXPECT_TRUE(dialog.IsKeepCustomisationsMode());
    EXPECT_EQ(dialog.GetParsedList().GetCount(), 1);
}

} // namespace add_custom_displays_dlg_test
} // namespace tw::customdisplay
