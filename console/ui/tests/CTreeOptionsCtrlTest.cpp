/*
 * Checks a tree whose rows act as groups, check boxes and radio buttons, with a row's state held
 * as its image number in the model. The constructor builds one group of boxes and one of radio
 * buttons, then expands and shows the tree so that the rows have rectangles to click. The tests
 * act by mouse or Space and read the images back, which also shows how a change to one row reaches
 * its parent or sibling.
 */
#include "console/ui/CTreeOptionsCtrl.h"
#include "console/ui/NumberedResources.h"
#include "console/ui/core/TreeOptions.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace ctree_options_ctrl_test {

using namespace tw::ui;
namespace to = tw::ui::tree_options;

class CTreeOptionsCtrlTest : public ::testing::Test {
protected:
    CTreeOptionsCtrlTest()
    {
        group = tree.InsertGroup(QStringLiteral("Rights"), 14);
        // The third argument is the sibling to insert after, empty here, and the last is the
        // initial check. Adding the unchecked child below leaves this box checked, whereas a click
        // on the child updates it.
        box = tree.InsertCheckBox(QStringLiteral("Read"), group, {}, true);
        child = tree.InsertCheckBox(QStringLiteral("Read all"), box);
        disabled = tree.InsertCheckBox(QStringLiteral("Write"), group);
        // Being disabled is part of the image, so writing this image number is enough to make the
        // row ignore clicks and Space.
        tree.Model().SetImage(disabled, to::CheckUncheckedDisabled);
        radios = tree.InsertGroup(QStringLiteral("Mode"), 15);
        first = tree.InsertRadioButton(QStringLiteral("First"), radios, {}, true);
        second = tree.InsertRadioButton(QStringLiteral("Second"), radios);
        tree.expandAll();
        tree.resize(300, 300);
        tree.show();
    }
    void Click(const QModelIndex& item, int x)
    {
        // The height comes from the row while x is a plain viewport coordinate, so a caller can
        // aim at the indent or at the space beside the label.
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(x, tree.visualRect(item).center().y()));
    }
    int Image(const QModelIndex& item) const { return tree.Model().Image(item); }

    CTreeOptionsCtrl tree;
    // Declared after the tree, so it already watches the model when the constructor body inserts
    // rows, and it is destroyed before the tree. Fatal mode aborts the run at the first
    // inconsistency.
    QAbstractItemModelTester tester { &tree.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal };
    // Persistent indexes stay with their rows when a later insertion shifts them, as "Between"
    // does to "Write".
    QPersistentModelIndex group, box, child, disabled, radios, first, second;
};

TEST_F(CTreeOptionsCtrlTest, ItsOwnStripOfImages)
{
    ASSERT_EQ(tree.Images().size(), to::ImageCount);
    const QImage strip = QImage::fromData(LoadBitmapResource(IDB_TREE_OPTIONS), "BMP");
    // 304 pixels make 19 cells of 16, so x = 16 + 8 below lies in the second cell.
    EXPECT_EQ(strip.size(), QSize(304, 16));
    EXPECT_EQ(strip.colorCount(), 16);
    EXPECT_EQ(strip.pixel(0, 0), qRgb(255, 0, 255)); // the transparent colour
    EXPECT_EQ(strip.pixel(16 + 8, 3), qRgb(255, 255, 255)); // inside the checked box
    EXPECT_EQ(tree.Model().ItemData(box), 0u);
}

TEST_F(CTreeOptionsCtrlTest, InsertionsAndQueries)
{
    EXPECT_EQ(Image(group), 14);
    EXPECT_EQ(Image(box), to::CheckChecked);
    EXPECT_EQ(Image(child), to::CheckUnchecked);
    EXPECT_EQ(Image(first), to::RadioOn);
    EXPECT_EQ(Image(second), to::RadioOff);
    EXPECT_TRUE(tree.IsCheckBox(box));
    EXPECT_TRUE(tree.GetCheckBox(box));
    EXPECT_FALSE(tree.IsCheckBoxEnabled(disabled));
    EXPECT_TRUE(tree.IsRadioButton(first));
    EXPECT_TRUE(tree.IsRadioButtonSelected(first));
    EXPECT_TRUE(tree.IsRadioButtonEnabled(second));
    EXPECT_FALSE(tree.IsCheckBox(group));
    EXPECT_FALSE(tree.IsRadioButton(group));
    tree.SetPartlyChecked(box, true);
    EXPECT_TRUE(tree.IsPartlyChecked(box));
    // A partly checked box still counts as checked.
    EXPECT_TRUE(tree.GetCheckBox(box));
    const QModelIndex between = tree.InsertCheckBox(QStringLiteral("Between"), group, box);
    // The box is row 0, so the new row lands at 1 and "Write" moves on to 2.
    EXPECT_EQ(between.row(), 1);
}

TEST_F(CTreeOptionsCtrlTest, ClicksAnywhereOnTheRowToggleEnabledItems)
{
    const QRect label = tree.visualRect(child);
    Click(child, label.left() + 30); // on the label
    EXPECT_EQ(Image(child), to::CheckChecked);
    EXPECT_EQ(Image(box), to::CheckChecked); // its only box child is checked
    Click(child, label.left() - 5); // on the indent
    EXPECT_EQ(Image(child), to::CheckUnchecked);
    EXPECT_EQ(Image(box), to::CheckUnchecked);
    Click(child, tree.viewport()->width() - 5); // right of the label
    EXPECT_EQ(Image(child), to::CheckChecked);
    Click(disabled, tree.visualRect(disabled).left() + 30);
    EXPECT_EQ(Image(disabled), to::CheckUncheckedDisabled);
    Click(second, tree.visualRect(second).left() + 30);
    EXPECT_EQ(Image(second), to::RadioOn);
    EXPECT_EQ(Image(first), to::RadioOff);
    Click(second, tree.visualRect(second).left() + 30); // a selected radio stays selected
    EXPECT_EQ(Image(second), to::RadioOn);
    EXPECT_EQ(tree.currentIndex(), QModelIndex(second)); // the usual selection follows
}

TEST_F(CTreeOptionsCtrlTest, SpaceActsOnTheSelectedItem)
{
    // Space acts on the current item, so that has to be set before the key is sent.
    tree.setCurrentIndex(box);
    QTest::keyClick(&tree, Qt::Key_Space);
    EXPECT_EQ(Image(box), to::CheckUnchecked);
    tree.setCurrentIndex(disabled);
    QTest::keyClick(&tree, Qt::Key_Space);
    EXPECT_EQ(Image(disabled), to::CheckUncheckedDisabled);
    tree.setCurrentIndex(second);
    QTest::keyClick(&tree, Qt::Key_Space);
    EXPECT_EQ(Image(second), to::RadioOn);
    EXPECT_EQ(Image(first), to::RadioOff);
}

} // namespace ctree_options_ctrl_test
