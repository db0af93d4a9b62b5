/*
 * Checks the tree_options functions, for which an item's image index is its whole state: check box
 * or radio button, checked or not, enabled or disabled. A truth table covers the predicates first.
 * The later tests write images into a TreeItemModel, call one operation and compare the images
 * afterwards, including those of parents and siblings that the operation may or may not touch.
 */
#include "console/ui/core/TreeOptions.h"
#include "console/ui/core/TreeItemModel.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace tree_options_test {

using namespace tw::ui;
namespace to = tw::ui::tree_options;

TEST(TreeOptions, KindAndStateSets)
{
    // image: check box, checked, partly, check enabled, radio, selected, radio enabled
    const bool table[to::ImageCount][7] = {
        { 1, 0, 0, 1, 0, 0, 0 },
        { 1, 1, 0, 1, 0, 0, 0 },
        { 0, 0, 0, 0, 1, 0, 1 },
        { 0, 0, 0, 0, 1, 1, 1 },
        { 1, 0, 0, 0, 0, 0, 0 },
        { 1, 1, 0, 0, 0, 0, 0 },
        { 0, 0, 0, 0, 1, 0, 0 },
        { 0, 0, 0, 0, 1, 1, 0 },
        { 1, 1, 1, 1, 0, 0, 0 },
        { 1, 1, 1, 0, 0, 0, 0 },
        {},
        {},
        {},
        {},
        {},
        {},
        {},
        {},
        {},
    };
    // From image 10 on the table rows are empty, so all seven predicates must be false there.
    for (int image = 0; image < to::ImageCount; ++image) {
        const bool* row = table[image];
        EXPECT_EQ(to::IsCheckBoxImage(image), row[0]) << image;
        EXPECT_EQ(to::IsCheckedImage(image), row[1]) << image;
        EXPECT_EQ(to::IsPartlyCheckedImage(image), row[2]) << image;
        EXPECT_EQ(to::IsCheckBoxEnabledImage(image), row[3]) << image;
        EXPECT_EQ(to::IsRadioButtonImage(image), row[4]) << image;
        EXPECT_EQ(to::IsRadioSelectedImage(image), row[5]) << image;
        EXPECT_EQ(to::IsRadioEnabledImage(image), row[6]) << image;
    }
}

TEST(TreeOptions, SetCheckBoxAndPartlyChecked)
{
    struct Case {
        int before;
        bool checked;
        int after;
    };
    // The results come from the enabled images even when the box starts disabled: 4 becomes 1, 5
    // becomes 0 and 9 becomes 8. Checking a partly checked box leaves it partly checked, while
    // unchecking it gives a plain 0.
    const Case cases[] = {
        { 0, true, 1 },
        { 1, false, 0 },
        { 4, true, 1 },
        { 5, false, 0 },
        { 8, true, 8 },
        { 9, true, 8 },
        { 8, false, 0 },
    };
    TreeItemModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QModelIndex item = model.InsertItem(QStringLiteral("box"), 0);
    for (const Case& c : cases) {
        model.SetImage(item, c.before);
        to::SetCheckBox(model, item, c.checked);
        EXPECT_EQ(model.Image(item), c.after) << c.before << " " << c.checked;
    }
    // The flag picks between the enabled image 8 and the disabled image 9. The box holds image 0
    // at this point, so it need not be partly checked beforehand.
    to::SetPartlyChecked(model, item, false);
    EXPECT_EQ(model.Image(item), 9);
    to::SetPartlyChecked(model, item, true);
    EXPECT_EQ(model.Image(item), 8);
}

// Parent box P with children c1, c2 (boxes) and g (group) which holds box gc;
// grandparent box G above P.
TEST(TreeOptions, ToggleSetsChildrenAndRecomputesOnlyTheParent)
{
    struct Case {
        QList<int> before; // G, P, c1, c2, g, gc
        int toggled; // index into the list
        QList<int> after;
    };
    const Case cases[] = {
        // Checking the last unchecked child checks the parent; the grandparent stays.
        { { 0, 8, 1, 0, 10, 0 }, 3, { 0, 1, 1, 1, 10, 0 } },
        // Unchecking the last checked child unchecks the parent.
        { { 0, 8, 1, 0, 10, 0 }, 2, { 0, 0, 0, 0, 10, 0 } },
        // A mixture: partly checked, 9 when the parent is disabled.
        { { 0, 0, 0, 0, 10, 0 }, 2, { 0, 8, 1, 0, 10, 0 } },
        { { 0, 4, 0, 0, 10, 0 }, 2, { 0, 9, 1, 0, 10, 0 } },
        // Checking the parent checks its direct boxes, not the group's, and a
        // partly checked child keeps its image.
        { { 1, 0, 8, 0, 10, 0 }, 1, { 1, 1, 8, 1, 10, 0 } },
        { { 0, 1, 1, 8, 10, 0 }, 1, { 0, 0, 0, 0, 10, 0 } },
        // The grandparent of the toggled item is not recomputed.
        { { 1, 1, 1, 1, 10, 0 }, 2, { 1, 8, 0, 1, 10, 0 } },
    };
    for (const Case& c : cases) {
        TreeItemModel model;
        QList<QModelIndex> items;
        // The items are appended in the order G, P, c1, c2, g, gc, so that the toggled index and
        // the collected images line up with the lists in Case.
        items.append(model.InsertItem(QStringLiteral("G"), c.before[0]));
        items.append(model.InsertItem(QStringLiteral("P"), c.before[1], items[0]));
        items.append(model.InsertItem(QStringLiteral("c1"), c.before[2], items[1]));
        items.append(model.InsertItem(QStringLiteral("c2"), c.before[3], items[1]));
        items.append(model.InsertItem(QStringLiteral("g"), c.before[4], items[1]));
        items.append(model.InsertItem(QStringLiteral("gc"), c.before[5], items[4]));
        // The last argument is the state before the toggle, so true unchecks. In the first case c2
        // goes from 0 to 1; both boxes under P are then 1 and P turns from 8 to 1. The group g
        // does not count, because its image 10 is no check box.
        to::ToggleCheckBox(model, items[c.toggled], to::IsCheckedImage(c.before[c.toggled]));
        QList<int> after;
        for (const QModelIndex& item : items)
            after.append(model.Image(item));
        EXPECT_EQ(after, c.after) << "toggled " << c.toggled;
    }
}

TEST(TreeOptions, RadioGroupIsEveryChildOfTheParent)
{
    TreeItemModel model;
    const QModelIndex group = model.InsertItem(QStringLiteral("group"), 14);
    const QList<int> before { 3, 2, 6, 7, 0, 14 };
    QList<QModelIndex> items;
    for (int image : before)
        items.append(model.InsertItem(QStringLiteral("r"), image, group));
    to::SelectRadioButton(model, items[2]); // a disabled one is selected all the same
    QList<int> after;
    for (const QModelIndex& item : items)
        after.append(model.Image(item));
    // The selected item turns from 6 to 3, so it becomes enabled as well. Enabled radio buttons
    // drop to 2 and the remaining siblings to 6, even the check box with image 0 and the item with
    // image 14, which lose their own images.
    EXPECT_EQ(after, QList<int>({ 2, 2, 3, 6, 6, 6 }));
}

TEST(TreeOptions, ActivateActsOnlyOnEnabledBoxesAndRadios)
{
    struct Case {
        int image;
        bool consumed;
        int after;
    };
    // A false result goes with an unchanged image, here for disabled items and for 14, which is
    // neither box nor radio button. A partly checked 8 counts as checked and goes to 0. A radio
    // button that is already selected still consumes the action, though its image stays 3.
    const Case cases[] = {
        { 0, true, 1 },
        { 1, true, 0 },
        { 8, true, 0 },
        { 4, false, 4 },
        { 5, false, 5 },
        { 9, false, 9 },
        { 2, true, 3 },
        { 3, true, 3 },
        { 6, false, 6 },
        { 7, false, 7 },
        { 14, false, 14 },
    };
    for (const Case& c : cases) {
        TreeItemModel model;
        const QModelIndex group = model.InsertItem(QStringLiteral("group"), 15);
        const QModelIndex item = model.InsertItem(QStringLiteral("item"), c.image, group);
        const QModelIndex other = model.InsertItem(QStringLiteral("other"), 3, group);
        EXPECT_EQ(to::Activate(model, item), c.consumed) << c.image;
        EXPECT_EQ(model.Image(item), c.after) << c.image;
        // Selecting the radio button has to reach its sibling too: "other" starts as selected with
        // 3 and must fall back to 2.
        if (c.image == 2) {
            EXPECT_EQ(model.Image(other), 2);
        }
    }
}

} // namespace tree_options_test
