#include "console/ui/CImagePopupMenu.h"

#include <QAction>

#include <gtest/gtest.h>

namespace tw::ui {
namespace c_image_popup_menu_test {

// The menu's items, submenus among them, are cut to 127 UTF-16 units when
// they are converted; a character beyond the basic plane across the cut is
// left out whole rather than leaving half of its surrogate pair.
TEST(CImagePopupMenuTest, CutItemTextsKeepEveryCharacterWhole)
{
    const QString kept = QString(CImagePopupMenu::kMaxItemText - 1, QLatin1Char('m'));
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    CImagePopupMenu menu;
    QAction* command = menu.AppendMenu(100, kept + emoji);
    QMenu* submenu = menu.addMenu(kept + emoji + QStringLiteral(" more"));
    submenu->addAction(QStringLiteral("inner"));
    QAction* whole = menu.AppendMenu(101, QStringLiteral("caf\u00e9 ") + emoji);
    menu.RemapMenu(&menu);
    EXPECT_EQ(command->text().toStdString(), kept.toStdString());
    EXPECT_EQ(submenu->menuAction()->text().toStdString(), kept.toStdString());
    EXPECT_EQ(menu.RecordOf(command)->text.toStdString(), kept.toStdString());
    EXPECT_EQ(whole->text(), QStringLiteral("caf\u00e9 ") + emoji);
}

} // namespace c_image_popup_menu_test
} // namespace tw::ui
