/*
 * Checks the control's data side through direct calls: column widths and positions, properties,
 * sorting, virtual mode, saved layouts, selection and search. The tests act on the fixture's
 * control without showing it, since none of this needs a window on screen. Items and columns are
 * addressed by their own numbers, while rows and positions say where they currently stand;
 * GetItemFromRow and GetColumnFromIndex lead from the second kind to the first. Refusals are
 * checked by return value, often together with the state the refused call leaves behind.
 */
#include "console/reports/reportctrl/ui/tests/ReportCtrlFixture.h"
#include "console/ui/tests/MemorySettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace tw::reports {

using namespace Qt::StringLiterals;

using test::ReportCtrlFixture;

TEST(CReportCtrlModelTest, ColumnWidthsClampAndWaitWhileHidden)
{
    ReportCtrlFixture f;
    CReportColumn limited;
    limited.width = 50;
    limited.minWidth = 30;
    limited.maxWidth = 150;
    ASSERT_EQ(f.control.InsertColumn(3, limited), 3);
    EXPECT_FALSE(f.control.IsColumnVisible(3));
    // The call returns false for the hidden column but still stores a width, here the column's
    // maxWidth of 150. ShowColumn then gives the header section that stored width.
    EXPECT_FALSE(f.control.SetColumnWidth(3, -5));
    EXPECT_EQ(f.control.GetColumnWidth(3), 150);
    EXPECT_EQ(f.control.ShowColumn(3, 1), 1);
    EXPECT_EQ(f.control.GetHeader()->sectionSize(3), 150);
    // Column 3 is already shown, so the call returns -1 and leaves it at position 1.
    EXPECT_EQ(f.control.ShowColumn(3, 0), -1);

    EXPECT_TRUE(f.control.SetColumnWidth(0, -5));
    EXPECT_EQ(f.control.GetColumnWidth(0), 200);
    EXPECT_EQ(f.control.GetHeader()->sectionSize(0), 200);
    EXPECT_EQ(f.control.TotalWidth(), 200 + 150 + 100 + 100);
    // The shown order is now 0, 3, 1, 2, so position 1 holds column 3 and column 2 stands at
    // position 3.
    EXPECT_EQ(f.control.GetColumnFromIndex(1), 3);
    EXPECT_EQ(f.control.GetIndexFromColumn(2), 3);
    EXPECT_TRUE(f.control.HideColumn(3));
    EXPECT_FALSE(f.control.HideColumn(3));
    EXPECT_EQ(f.control.GetVisibleColumnCount(), 3);
}

TEST(CReportCtrlModelTest, PropertiesRefuseUnknownIdsAndBadValues)
{
    ReportCtrlFixture f;
    EXPECT_FALSE(f.control.SetProperty(RVP_GRIDSTYLE, 3));
    EXPECT_FALSE(f.control.SetProperty(99, 1));
    EXPECT_TRUE(f.control.SetProperty(RVP_GRIDSTYLE, 0));
    EXPECT_TRUE(f.control.SetProperty(RVP_SEPARATOR, int(u'\t')));
    EXPECT_EQ(f.control.GetEmptyText(), QStringLiteral("There are no items to show in this view."));
    EXPECT_TRUE(f.control.SetProperty(RVP_NOITEMSTEXT, QStringLiteral("Nothing")));
    EXPECT_EQ(f.control.GetEmptyText(), QStringLiteral("Nothing"));
    // SetNoItemsText and the RVP_NOITEMSTEXT property set the same text, so the later call wins.
    f.control.SetNoItemsText(QStringLiteral("No alarms"));
    EXPECT_EQ(f.control.GetEmptyText(), QStringLiteral("No alarms"));
    // The size is packed into one number with the height in the upper 16 bits and the width in the
    // lower: 20 * 65536 + 12 gives 12 wide and 20 high.
    EXPECT_TRUE(f.control.SetProperty(RVP_CHECKSIZE, (20u << 16) | 12u));
    EXPECT_EQ(f.control.CheckSize(), QSize(12, 20));
}

TEST(CReportCtrlModelTest, SortingMarksTheHeaderAndOrdersByCode)
{
    ReportCtrlFixture f;
    // With no items there is nothing to sort and the call returns false, but the header is marked
    // with the column and direction all the same.
    EXPECT_FALSE(f.control.SortItems(1, true));
    bool ascending = false;
    EXPECT_EQ(f.control.GetHeader()->GetSortColumn(&ascending), 1);
    EXPECT_TRUE(ascending);
    f.AddRows({ { u"a"_s }, { u"B"_s }, { u"c"_s } });
    // Image 5 goes in before image 1, so insertion order alone cannot give the expected result.
    // The mask names just the image, which leaves these cells without a text.
    for (const int image : { 5, 1 }) {
        CReportItem noText;
        noText.item = f.control.GetItemCount();
        noText.subItem = 0;
        noText.mask = RVIM_IMAGE;
        noText.image = image;
        f.control.InsertItem(&noText);
    }
    ASSERT_TRUE(f.control.SortItems(0, true));
    QStringList shown;
    for (int row = 0; row < f.control.GetItemCount(); ++row) {
        const int item = f.control.GetItemFromRow(row);
        // Text and image number are joined to tell the rows apart: "1" is a cell without text
        // showing image 1, and "B-1" is the text "B" with no image.
        shown.append(f.control.GetItemText(item, 0) + QString::number(f.control.GetItemImage(item, 0)));
    }
    // Cells without text first, by image; then by character code.
    EXPECT_EQ(shown, (QStringList { u"1"_s, u"5"_s, u"B-1"_s, u"a-1"_s, u"c-1"_s }));
    EXPECT_TRUE(f.control.Resort());
    ASSERT_TRUE(f.control.SortAllColumns(false));
    EXPECT_EQ(f.control.GetItemText(f.control.GetItemFromRow(0), 0), u"c"_s);
}

// A column of cells without text (each with its image), cells with an
// empty text and cells with texts: the cells without text come first by
// image, then the empty texts, then the texts by character code, and every
// item keeps one row.
TEST(CReportCtrlModelTest, SortingCellsWithoutTextBesideEmptyTextsKeepsOneOrder)
{
    ReportCtrlFixture f;
    const QStringList texts { u"b"_s, u"A"_s, u"10"_s, u"9"_s };
    // Each third of the items is one kind: remainder 0 has no text, 1 has an empty text, and 2 has
    // a text. Item 5, for example, gets texts.at(1), "A", and image 185 % 11 = 9.
    for (int item = 0; item < 300; ++item) {
        CReportItem cell;
        cell.item = item;
        cell.subItem = 0;
        cell.image = (item * 37) % 11;
        if (item % 3 == 0) {
            cell.mask = RVIM_IMAGE;
        } else {
            cell.mask = RVIM_TEXT | RVIM_IMAGE;
            // The mask decides whether a cell has a text, so an empty string under RVIM_TEXT
            // differs from a cell without one.
            cell.text = item % 3 == 1 ? QString() : texts.at(item % texts.size());
        }
        ASSERT_EQ(f.control.InsertItem(&cell), item);
    }
    ASSERT_TRUE(f.control.SortItems(0, true));

    // The cells without text stand in the order of their images.
    int lastImage = -1;
    for (int row = 0; row < f.control.GetItemCount(); ++row) {
        const int item = f.control.GetItemFromRow(row);
        if (item % 3 != 0)
            continue;
        ASSERT_LE(lastImage, f.control.GetItemImage(item, 0)) << row;
        lastImage = f.control.GetItemImage(item, 0);
    }
    // (has a text, text, image without a text) rises from row to row.
    QList<int> items;
    // The start value sorts below every real key, because false precedes true and the images begin
    // at 0. Equal neighbours are allowed, as many cells share an image or a text.
    std::tuple<bool, QString, int> before { false, QString(), -1 };
    for (int row = 0; row < f.control.GetItemCount(); ++row) {
        const int item = f.control.GetItemFromRow(row);
        items.append(item);
        CReportItem cell;
        cell.item = item;
        cell.subItem = 0;
        cell.mask = RVIM_TEXT | RVIM_IMAGE;
        cell.textSize = 64;
        ASSERT_TRUE(f.control.GetItem(cell));
        const bool hasText = item % 3 != 0;
        // The image counts just for cells without a text. By character code the texts run "10",
        // "9", "A", "b".
        const std::tuple<bool, QString, int> key { hasText, hasText ? cell.text : QString(), hasText ? 0 : cell.image };
        ASSERT_LE(before, key) << row;
        before = key;
    }
    // Sorted, the item numbers must be exactly 0 to 299; an item shown twice or lost would shift
    // the numbers from their places.
    std::sort(items.begin(), items.end());
    for (int item = 0; item < items.size(); ++item)
        ASSERT_EQ(items.at(item), item);
}

TEST(CReportCtrlModelTest, VirtualModeRefusesChangesAndSorting)
{
    ReportCtrlFixture f(RVS_OWNERDATA);
    // The control holds no texts in this mode: the owner's callback makes one each time an item is
    // asked for, so item 7 reads "v7".
    f.owner.dispInfo = [](CReportItem& item) { item.text = QStringLiteral("v%1").arg(item.item); };
    f.control.SetItemCount(10);
    EXPECT_EQ(f.control.GetItemCount(), 10);
    EXPECT_EQ(f.control.GetItemText(7, 0), QStringLiteral("v7"));
    EXPECT_EQ(f.control.AddItem(QStringLiteral("x")), kNoItem);
    EXPECT_FALSE(f.control.SetItemText(1, 0, QStringLiteral("x")));
    EXPECT_FALSE(f.control.DeleteItem(1));
    EXPECT_FALSE(f.control.DeleteAllItems());
    EXPECT_FALSE(f.control.SortItems(0, true));
    EXPECT_FALSE(f.control.SortAllColumns(true));
    EXPECT_FALSE(f.control.MoveRowUp(2));
    // The search finds nothing although item 7 would show exactly this text.
    EXPECT_EQ(f.control.FindItem(CReportFindInfo { RVFI_TEXT, QStringLiteral("v7") }, 0, kTemplateItem), kNoItem);
}

TEST(CReportCtrlModelTest, LayoutStringsGoThroughTheSettingsStore)
{
    ui::test::MemorySettingsStore store;
    {
        ReportCtrlFixture f;
        f.control.SetColumnWidth(1, 80);
        f.control.SetColumnWidth(2, 250);
        f.control.HideAllColumns();
        f.control.ShowColumn(2, 0);
        f.control.ShowColumn(0, 1);
        ASSERT_TRUE(f.control.WriteLayout(store, u"Alarms"_s, u"Columns"_s));
        // The string gives the column count and the shown count, then the width of every column in
        // column order, hidden ones included, then the shown columns by position: 2, then 0.
        EXPECT_EQ(store.texts.value(u"Alarms\\Columns"_s), u"(3,2) 100 80 250 2 0"_s);
    }
    ReportCtrlFixture g;
    g.control.HideAllColumns();
    ASSERT_TRUE(g.control.ReadLayout(store, u"Alarms"_s, u"Columns"_s));
    EXPECT_EQ(g.control.GetColumnFromIndex(0), 2);
    EXPECT_EQ(g.control.GetColumnFromIndex(1), 0);
    EXPECT_EQ(g.control.GetVisibleColumnCount(), 2);
    EXPECT_EQ(g.control.GetColumnWidth(1), 80);
    EXPECT_EQ(g.control.GetHeader()->sectionSize(2), 250);

    // A shown column that does not exist, such as 7, is dropped and the rest applies. A string cut
    // short, or one that counts no columns, is refused.
    struct Case {
        const char16_t* text;
        bool ok;
        QList<int> shown;
    };
    const Case cases[] = {
        { u"(3,2) 100 80 250 2 7", true, { 2 } },
        { u"(3,2) 100", false, {} },
        { u"(0,0)", false, {} },
    };
    for (const Case& one : cases) {
        ReportCtrlFixture h;
        h.control.HideAllColumns();
        store.texts.insert(u"A\\B"_s, QString::fromUtf16(one.text));
        EXPECT_EQ(h.control.ReadLayout(store, u"A"_s, u"B"_s), one.ok);
        QList<int> shown;
        for (int position = 0; position < h.control.GetVisibleColumnCount(); ++position)
            shown.append(h.control.GetColumnFromIndex(position));
        EXPECT_EQ(shown, one.shown);
        // A refused string changes no width: column 1 keeps the fixture's 100.
        EXPECT_EQ(h.control.GetColumnWidth(1), one.ok ? 80 : 100);
    }
}

// "İ" lowers to one character, so "?" stands for it as for any other
// character, rather than for the "i" of a two-character "i" and dot.
TEST(CReportCtrlModelTest, SelectionByTextCountsTheTurkishCapitalIAsOneCharacter)
{
    ReportCtrlFixture f;
    f.AddRows({ { u"\u0130stanbul"_s }, { u"Izmir"_s }, { u"\u0130\u0130"_s } });
    f.control.SelectItemsByText(0, u"?stanbul"_s, false);
    EXPECT_EQ(f.Selected(), QList<int> { 0 });
    f.control.SelectItemsByText(0, u"??"_s, false);
    EXPECT_EQ(f.Selected(), QList<int> { 2 });
}

TEST(CReportCtrlModelTest, SelectionOperationsAndSearchByTextAndData)
{
    ReportCtrlFixture f;
    f.AddRows({ { u"alpha"_s }, { u"beta"_s }, { u"ALPS"_s }, { u"gamma"_s }, { u"delta"_s } });
    for (int item = 0; item < 5; ++item)
        f.control.SetItemData(item, item * 10);
    f.control.SelectItem(1, false);
    f.control.SelectItem(2, true);
    f.control.SelectItem(4, false);
    EXPECT_EQ(f.Selected(), QList<int> { 4 });
    int row = 0;
    int position = 0;
    f.control.GetFocusedCell(row, position);
    EXPECT_EQ(row, 4);
    // Selecting by call does not ask the owner, unlike a mouse click, which sends this
    // notification.
    EXPECT_EQ(f.owner.Count(RVN_ITEMSTATECHANGING), 0);
    // Case is ignored, so "al*" takes in "ALPS" as well as "alpha". The last argument false
    // replaces the selection; true, as in the next call, adds to it.
    f.control.SelectItemsByText(0, u"al*"_s, false);
    EXPECT_EQ(f.Selected(), (QList<int> { 0, 2 }));
    f.control.SelectItemsByData(0, 10, true);
    EXPECT_EQ(f.Selected(), (QList<int> { 0, 1, 2 }));
    f.control.InvertSelection();
    EXPECT_EQ(f.Selected(), (QList<int> { 3, 4 }));
    f.control.SelectAll();
    EXPECT_EQ(f.Selected().size(), 5);
    f.control.ClearSelection();
    EXPECT_TRUE(f.Selected().isEmpty());
    EXPECT_EQ(f.control.FindItem(CReportFindInfo { RVFI_TEXT | RVFI_PARTIAL, u"g"_s }, 0, kTemplateItem), 3);
    EXPECT_TRUE(f.control.SetFocusedCell(2, 1));
    // Position 5 lies beyond the three columns, and row 9 beyond the five rows.
    EXPECT_FALSE(f.control.SetFocusedCell(2, 5));
    EXPECT_FALSE(f.control.SetFocusedCell(9, 0));
}

} // namespace tw::reports
