/*
 * Checks a combo box whose rows are icons known by resource number rather than text. The first
 * tests add and select by number and look at the returned index and the current choice. The last
 * one calls the view's delegate directly on an image, so row height and colours are checked
 * without opening the list.
 */
#include "console/ui/CSmallIconComboBox.h"

#include "console/ui/NumberedResources.h"
#include "console/ui/SysColor.h"

#include <QAbstractItemView>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace tw::ui {
namespace csmall_icon_combo_box_test {

TEST(CSmallIconComboBox, AddsIconsByIdAndRefusesUnknownOnes)
{
    CSmallIconComboBox combo;
    EXPECT_EQ(combo.AddIcon(IDI_CONSOLE), 0);
    EXPECT_EQ(combo.AddIcon(IDI_APPLICATION), 1);
    // An unknown number gives -1 and adds no row, so the count below stays at 2.
    EXPECT_EQ(combo.AddIcon(4321), -1);
    EXPECT_EQ(combo.count(), 2);
    EXPECT_TRUE(combo.itemText(0).isEmpty());
    EXPECT_EQ(combo.GetSelectedIcon(), 0); // nothing selected until the owner selects
    EXPECT_EQ(combo.height(), 20);
}

TEST(CSmallIconComboBox, SelectsById)
{
    CSmallIconComboBox combo;
    combo.AddIcon(IDI_CONSOLE);
    combo.AddIcon(IDI_APPLICATION);
    combo.AddIcon(IDI_FILE_SECURITY);
    // Returns the row, here 1, while GetSelectedIcon gives back the resource number.
    EXPECT_EQ(combo.SelectIcon(IDI_APPLICATION), 1);
    EXPECT_EQ(combo.GetSelectedIcon(), int(IDI_APPLICATION));
    // A failed selection leaves the earlier one in place instead of clearing it.
    EXPECT_EQ(combo.SelectIcon(4321), -1);
    EXPECT_EQ(combo.GetSelectedIcon(), int(IDI_APPLICATION));
    combo.AddIcon(IDI_CONSOLE); // adding keeps the selection
    EXPECT_EQ(combo.GetSelectedIcon(), int(IDI_APPLICATION));
}

TEST(CSmallIconComboBox, RowsAreEighteenHighAndTheSelectedOneIsHighlighted)
{
    CSmallIconComboBox combo;
    combo.AddIcon(IDI_CONSOLE);
    // The view's delegate is the object that measures and paints the rows, so it can be called
    // with a hand-made option.
    QAbstractItemDelegate* delegate = combo.view()->itemDelegate();
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 60, 18);
    const QModelIndex index = combo.model()->index(0, 0);
    EXPECT_EQ(delegate->sizeHint(option, index).height(), 18);

    // The same colour as the QColor(1, 2, 3) fill. QImage pixels carry alpha in the top byte,
    // 0xFF010203, so they are masked before comparing.
    const QRgb background = 0x010203;
    for (const bool selected : { false, true }) {
        QImage row(60, 18, QImage::Format_RGB32);
        row.fill(QColor(1, 2, 3));
        option.state = selected ? QStyle::State_Selected : QStyle::State_None;
        {
            // The inner block ends the painter before the image is read.
            QPainter painter(&row);
            delegate->paint(&painter, option, index);
        }
        // Right of the icon: the highlight, or the background the view gave.
        const QRgb expected = selected ? SysColor(tw::syscolors::Highlight).rgb() & RGB_MASK : background;
        EXPECT_EQ(row.pixel(50, 9) & RGB_MASK, expected) << selected;
        bool iconDrawn = false; // at (1, 1), 24 x 18
        for (int y = 1; y < 19; ++y)
            for (int x = 1; x < 25; ++x)
                iconDrawn = iconDrawn || (row.pixel(x, y) & RGB_MASK) != expected;
        EXPECT_TRUE(iconDrawn) << selected;
        // Column 26 lies past the icon's columns 1 to 24, so the row colour must be back there.
        EXPECT_EQ(row.pixel(26, 9) & RGB_MASK, expected) << selected;
    }
}

} // namespace csmall_icon_combo_box_test
} // namespace tw::ui
