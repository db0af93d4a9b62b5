/*
 * Checks the item model together with the row order, the selection and the owner's notifications.
 * Fill builds a grid whose texts name their own item and column, so an expectation shows at once
 * which cell moved where. Select goes through SelectRows, as the selection is changed there and
 * not by storing states. Tests about notifications attach a RecordingOwner and count or inspect
 * the records it received.
 */
#include "console/reports/reportctrl/CReportItemModel.h"
#include "console/reports/reportctrl/ReportRowOrder.h"
#include "console/reports/reportctrl/ReportSelection.h"
#include "console/reports/reportctrl/tests/RecordingOwner.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace tw::reports {
namespace report_item_model_test {

using testing::RecordingOwner;

// Three columns and the given number of items, texts "r<item>c<column>".
void Fill(CReportItemModel& model, int items)
{
    // Columns come first so that the cells set below have somewhere to go. Further calls add three
    // more columns at the front, even with no items.
    for (int column = 0; column < 3; ++column)
        model.InsertColumn(column, CReportColumn { RVCF_STRING, 100, 0, -1, 0, QStringLiteral("C%1").arg(column) });
    for (int item = 0; item < items; ++item) {
        CReportItem record;
        record.mask = RVIM_TEXT;
        record.item = item;
        record.subItem = 0;
        record.text = QStringLiteral("r%1c0").arg(item);
        // A failed ASSERT leaves this helper but not the calling test, which would go on with a
        // partly filled model.
        ASSERT_EQ(model.InsertItem(&record), item);
        for (int column = 1; column < 3; ++column) {
            record.subItem = column;
            record.text = QStringLiteral("r%1c%2").arg(item).arg(column);
            ASSERT_TRUE(model.SetItem(record));
        }
    }
}

void Select(CReportItemModel& model, ReportRowOrder& rows, int item, bool keep)
{
    // The selection engine works on rows, so the item is mapped first. Notify stays off, so these
    // steps add no state change records to an owner.
    SelectRows(
        model, rows, SelectRowsRequest { rows.RowFromItem(item), rows.RowFromItem(item), true, keep }, [](int) {});
}

} // namespace report_item_model_test

using namespace report_item_model_test;

TEST(CReportItemModelTest, PassesTheModelTesterThroughChanges)
{
    CReportItemModel model;
    // The row order is attached while the model is empty, so its rows come from the insertion
    // signals rather than from the initial rebuild.
    ReportRowOrder rows(model);
    // Both testers check signals and indexes after each change, and in fatal mode a broken model
    // rule aborts the run instead of failing one expectation.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester rowTester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    Fill(model, 4);
    model.DeleteItem(1);
    model.DeleteColumn(1);
    model.InsertItem(nullptr);
    // Sorting descending leaves rows and items in different orders, so the removal that follows
    // runs on a list that is no longer the identity.
    rows.QuickSort(0, 0, rows.rowCount() - 1, false,
        [&](int column, int a, int b) { return model.GetItemText(a, column).compare(model.GetItemText(b, column)); });
    model.DeleteAllItems();
    EXPECT_EQ(rows.rowCount(), 0);
}

TEST(CReportItemModelTest, GetItemReadsColumnZeroTheTemplateAndRefusesMinusTwo)
{
    CReportItemModel model;
    Fill(model, 2);
    CReportItem tmpl;
    tmpl.mask = RVIM_TEXT;
    tmpl.item = kTemplateItem;
    tmpl.subItem = 1;
    tmpl.text = QStringLiteral("new");
    ASSERT_TRUE(model.SetItem(tmpl));

    struct Case {
        int item;
        int subItem;
        bool ok;
        QString text;
    };
    // A subItem of -1 reads column 0. A template cell without a text still reads successfully,
    // with an empty text. Refused are -2, item 2 and column 3, the last two each one past the end.
    const Case cases[] = {
        { 1, -1, true, QStringLiteral("r1c0") },
        { 1, 2, true, QStringLiteral("r1c2") },
        { kTemplateItem, 1, true, QStringLiteral("new") },
        { kTemplateItem, 0, true, QString() },
        { kNoItem, 0, false, QString() },
        { 2, 0, false, QString() },
        { 0, 3, false, QString() },
    };
    for (const Case& one : cases) {
        CReportItem record;
        record.item = one.item;
        record.subItem = one.subItem;
        record.textSize = 256;
        EXPECT_EQ(model.GetItem(record), one.ok) << one.item << "," << one.subItem;
        EXPECT_EQ(record.text, one.text) << one.item << "," << one.subItem;
        if (one.ok) {
            // The mask comes back with the text bit just when the cell has a text, which tells an
            // empty cell from a failed read.
            EXPECT_EQ((record.mask & RVIM_TEXT) != 0, !one.text.isEmpty());
        }
    }
}

TEST(CReportItemModelTest, StateSixSetsBoldButNotSelected)
{
    CReportItemModel model;
    Fill(model, 1);
    CReportItem record;
    record.mask = RVIM_STATE;
    record.item = 0;
    // Selected and bold are stored in one call, but the selected bit is expected to be dropped, so
    // that SetItem cannot put the state and the selection list at odds.
    record.state = RVIS_SELECTED | RVIS_BOLD;
    ASSERT_TRUE(model.SetItem(record));
    EXPECT_EQ(model.GetItemState(0), quint32(RVIS_BOLD));
    EXPECT_TRUE(model.data(model.index(0, 0), CReportItemModel::BoldRole).toBool());
    EXPECT_TRUE(model.SelectionList().isEmpty());
}

TEST(CReportItemModelTest, TextsKeepTheSeparatorAndAreCutAt255)
{
    CReportItemModel model;
    Fill(model, 1);
    CReportItem record;
    record.mask = RVIM_TEXT;
    record.item = 0;
    record.subItem = 1;
    record.text = QStringLiteral("a|b");
    ASSERT_TRUE(model.SetItem(record));
    EXPECT_EQ(model.GetItemText(0, 1), QStringLiteral("a|b"));
    // The neighbouring cell is read too, since a text split at the separator would spill over into
    // the next column.
    EXPECT_EQ(model.GetItemText(0, 2), QStringLiteral("r0c2"));
    // 300 characters go in and 255 are kept; the call still succeeds.
    record.text = QString(300, u'x');
    ASSERT_TRUE(model.SetItem(record));
    EXPECT_EQ(model.GetItemText(0, 1).size(), 255);
}

TEST(CReportItemModelTest, InsertingAtZeroRenumbersItemsRowsAndSelection)
{
    CReportItemModel model;
    ReportRowOrder rows(model);
    Fill(model, 3);
    // Puts both selection and focus on item 1, so the insertion at 0 has to move each of them to
    // 2.
    Select(model, rows, 1, false);
    CReportItem record;
    record.mask = RVIM_TEXT;
    record.item = 0;
    record.subItem = 0;
    record.text = QStringLiteral("first");
    ASSERT_EQ(model.InsertItem(&record), 0);
    EXPECT_EQ(model.GetItemText(0, 0), QStringLiteral("first"));
    EXPECT_EQ(model.GetItemText(3, 0), QStringLiteral("r2c0"));
    // The new item takes row 0 and the others shift by one, which gives the identity order again
    // for rows that were never sorted.
    EXPECT_EQ(rows.GetRowOrder(), (QList<int> { 0, 1, 2, 3 }));
    EXPECT_EQ(model.SelectionList(), QList<int> { 2 });
    EXPECT_EQ(GetNextSelectedItem(model, kNoItem), 2);
    EXPECT_EQ(rows.FocusRow(), 2);
}

TEST(CReportItemModelTest, DeletingASelectedItemRenumbersTheOthers)
{
    CReportItemModel model;
    ReportRowOrder rows(model);
    RecordingOwner owner;
    model.Notifier().SetOwner(&owner);
    Fill(model, 4);
    CReportItem data;
    data.mask = RVIM_LPARAM;
    // The data value marks the item that will be deleted, so the notification can be matched to it
    // and not to the item that takes its index.
    data.item = 1;
    data.data = 77;
    model.SetItem(data);
    Select(model, rows, 1, false);
    Select(model, rows, 2, true);
    Select(model, rows, 3, true);
    ASSERT_TRUE(model.DeleteItem(1));
    // Items 1, 2 and 3 were selected. Deleting 1 drops it from the list, and the old 2 and 3
    // become 1 and 2.
    EXPECT_EQ(model.SelectionList(), (QList<int> { 1, 2 }));
    EXPECT_EQ(GetNextSelectedItem(model, kNoItem), 1);
    EXPECT_EQ(GetNextSelectedItem(model, 1), 2);
    ASSERT_EQ(owner.Count(RVN_ITEMDELETED), 1);
    // The record carries the index the item had before the deletion, along with its data.
    EXPECT_EQ(owner.Of(RVN_ITEMDELETED).front().item, 1);
    EXPECT_EQ(owner.Of(RVN_ITEMDELETED).front().data, 77);
    // The template row is at -1 and cannot be deleted.
    EXPECT_FALSE(model.DeleteItem(-1));
}

TEST(CReportItemModelTest, TheMaskKeepsItemDeletedAway)
{
    CReportItemModel model;
    RecordingOwner owner;
    model.Notifier().SetOwner(&owner);
    // Clears bit 7, the one for RVN_ITEMDELETED, and leaves the other notifications on.
    model.Notifier().SetMask(~(1u << 7));
    Fill(model, 3);
    ASSERT_TRUE(model.DeleteAllItems());
    EXPECT_EQ(owner.Count(RVN_ITEMDELETED), 0);
    model.Notifier().SetMask(0xFFFFFFFFu);
    // Adds columns but no items, so the two insertions below account for both expected
    // notifications.
    Fill(model, 0);
    CReportItem record;
    record.item = 0;
    model.InsertItem(&record);
    model.InsertItem(&record);
    model.DeleteAllItems();
    EXPECT_EQ(owner.Count(RVN_ITEMDELETED), 2);
}

TEST(CReportItemModelTest, AppendingFromTheTemplateCopiesEveryCell)
{
    CReportItemModel model;
    Fill(model, 1);
    CReportItem record;
    record.mask = RVIM_TEXT | RVIM_IMAGE | RVIM_PREVIEW | RVIM_LPARAM;
    record.item = kTemplateItem;
    record.subItem = 0;
    record.text = QStringLiteral("t0");
    record.image = 3;
    record.previewHeight = 12;
    record.data = 9;
    ASSERT_TRUE(model.SetItem(record));
    // The record is reused with a mask of text alone, so the image, height and data still in it
    // are not written again.
    record.mask = RVIM_TEXT;
    record.subItem = 2;
    record.text = QStringLiteral("t2");
    ASSERT_TRUE(model.SetItem(record));
    // A null record appends a copy of the template; with one item present the new index is 1.
    const int item = model.InsertItem(nullptr);
    ASSERT_EQ(item, 1);
    CReportItem read;
    read.item = 1;
    read.subItem = 0;
    read.textSize = 256;
    ASSERT_TRUE(model.GetItem(read));
    EXPECT_EQ(read.text, QStringLiteral("t0"));
    EXPECT_EQ(read.image, 3);
    EXPECT_EQ(read.previewHeight, 12);
    EXPECT_EQ(read.data, 9);
    EXPECT_EQ(model.GetItemText(1, 2), QStringLiteral("t2"));
}

TEST(CReportItemModelTest, VirtualModeRefusesChangesAndAsksThroughTheCache)
{
    CReportItemModel model;
    RecordingOwner owner;
    owner.dispInfo = [](CReportItem& item) { item.text = QStringLiteral("v%1.%2").arg(item.item).arg(item.subItem); };
    model.Notifier().SetOwner(&owner);
    // The columns are set up before the switch to virtual mode and are expected to survive it.
    Fill(model, 0);
    model.SetVirtual(true);
    ASSERT_EQ(model.GetColumnCount(), 3);
    model.SetItemCount(200);
    CReportItem record;
    record.item = 0;
    EXPECT_EQ(model.InsertItem(&record), kNoItem);
    record.mask = RVIM_TEXT;
    EXPECT_FALSE(model.SetItem(record));
    EXPECT_FALSE(model.DeleteItem(0));
    EXPECT_FALSE(model.DeleteAllItems());

    // The first read asks the owner and the second is answered from the cache, so the count stays
    // at 1.
    EXPECT_EQ(model.GetItemText(5, 2), QStringLiteral("v5.2"));
    EXPECT_EQ(owner.Count(RVN_GETDISPINFO), 1);
    EXPECT_EQ(model.GetItemText(5, 2), QStringLiteral("v5.2"));
    EXPECT_EQ(owner.Count(RVN_GETDISPINFO), 1);
    // Item 133 lies 128 past item 5 and is expected to displace it from the cache, so the next
    // read of item 5 asks again and brings the count to 3.
    EXPECT_EQ(model.GetItemText(133, 2), QStringLiteral("v133.2"));
    EXPECT_EQ(owner.Count(RVN_GETDISPINFO), 2);
    EXPECT_EQ(model.GetItemText(5, 2), QStringLiteral("v5.2"));
    EXPECT_EQ(owner.Count(RVN_GETDISPINFO), 3);
    EXPECT_EQ(owner.Of(RVN_GETDISPINFO).back().item, 5);
    // Another cell of a kept item is asked for once; the item keeps both.
    EXPECT_EQ(model.GetItemText(5, 1), QStringLiteral("v5.1"));
    EXPECT_EQ(model.GetItemText(5, 2), QStringLiteral("v5.2"));
    EXPECT_EQ(model.GetItemText(5, 1), QStringLiteral("v5.1"));
    EXPECT_EQ(owner.Count(RVN_GETDISPINFO), 4);

    // Without the cache every read asks.
    model.SetItemCache(false);
    // Two reads of the same cell now add two requests, from 4 to 6.
    model.GetItemText(5, 2);
    model.GetItemText(5, 2);
    EXPECT_EQ(owner.Count(RVN_GETDISPINFO), 6);
}

TEST(CReportItemModelTest, ColumnsInsertAbsentCellsAndWidthsClamp)
{
    CReportItemModel model;
    Fill(model, 2);
    // A width of -1 asks for the default. The column goes in at 1, so the text r1c1 is afterwards
    // found in column 2.
    model.InsertColumn(1, CReportColumn { RVCF_STRING, -1, 0, -1, 0, QStringLiteral("new") });
    EXPECT_EQ(model.GetColumn(1).width, CReportItemModel::kDefaultWidth);
    EXPECT_EQ(model.GetItemText(1, 2), QStringLiteral("r1c1"));
    CReportItem cell;
    cell.item = 1;
    cell.subItem = 1;
    cell.textSize = 256;
    ASSERT_TRUE(model.GetItem(cell));
    // Cells of existing items under the new column are absent rather than blank: the read succeeds
    // but reports no text, image, check or colour.
    EXPECT_EQ(cell.mask & (RVIM_TEXT | RVIM_IMAGE | RVIM_CHECK | RVIM_COLOR), 0u);

    struct Case {
        int min;
        int max;
        int asked;
        int width;
    };
    // A negative request stands for the default of 200, which is then held to the limits: 250 with
    // that minimum, 150 with that maximum. A maximum of -1 sets no limit. A request of 5 rises to
    // the minimum 10, and 120 passes unchanged.
    const Case cases[]
        = { { 0, -1, -5, 200 }, { 250, -1, -5, 250 }, { 0, 150, -5, 150 }, { 10, 300, 5, 10 }, { 0, 300, 120, 120 } };
    for (const Case& one : cases) {
        CReportColumnEntry column;
        column.minWidth = one.min;
        column.maxWidth = one.max;
        EXPECT_EQ(ClampColumnWidth(column, one.asked, 200), one.width) << one.min << " " << one.max;
    }
}

TEST(CReportItemModelTest, ColoursFeedTheColourRoles)
{
    CReportItemModel model;
    Fill(model, 1);
    EXPECT_EQ(model.InsertColor(0, 0xFFFF0000u), 0);
    EXPECT_EQ(model.InsertColor(1, 0xFF00FF00u), 1);
    EXPECT_FALSE(model.SetColor(5, 0));
    CReportItem record;
    record.mask = RVIM_COLOR | RVIM_BKCOLOR;
    record.item = 0;
    record.subItem = 1;
    // The record holds indexes into the colour table, not colour values, so index 1 reads back as
    // 0xFF00FF00.
    record.color = 1;
    record.bkColor = 0;
    ASSERT_TRUE(model.SetItem(record));
    EXPECT_EQ(model.data(model.index(0, 1), Qt::ForegroundRole).toUInt(), 0xFF00FF00u);
    // The background was set through column 1 yet shows in column 2, as it belongs to the whole
    // item; the text colour stays with its own cell, so column 2 has none.
    EXPECT_EQ(model.data(model.index(0, 2), Qt::BackgroundRole).toUInt(), 0xFFFF0000u);
    EXPECT_FALSE(model.data(model.index(0, 2), Qt::ForegroundRole).isValid());
}

} // namespace tw::reports
