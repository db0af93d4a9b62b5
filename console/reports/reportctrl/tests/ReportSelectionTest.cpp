/*
 * Checks how selecting rows changes the items' selected bits, the model's selection list, the
 * focus and the notifications sent to the owner. The bits and the list are separate records of the
 * selection, so many tests compare both: one is read by walking the selected items, the other from
 * SelectionList. A RecordingOwner counts the changes, refuses them through its answers, or changes
 * the selection itself in the middle of a request.
 */
#include "console/reports/reportctrl/ReportSelection.h"
#include "console/reports/reportctrl/CReportItemModel.h"
#include "console/reports/reportctrl/ReportRowOrder.h"
#include "console/reports/reportctrl/tests/RecordingOwner.h"

#include <gtest/gtest.h>

namespace tw::reports {
namespace report_selection_test {

using testing::RecordingOwner;

// The owner is declared before the model that is given it, so it is destroyed after the model; the
// rows are built on the model and so come last.
struct Fixture {
    Fixture(int count)
    {
        // Set before the items are inserted, yet inserting them records nothing, so the tests can
        // count notifications from zero.
        model.Notifier().SetOwner(&owner);
        model.InsertColumn(0, CReportColumn {});
        for (int item = 0; item < count; ++item) {
            CReportItem record;
            record.item = item;
            model.InsertItem(&record);
        }
    }
    void Select(int first, int last, bool keep, bool toggle, bool notify, bool single = false)
    {
        // The third field is true in each request made here; the empty function fills the callback
        // that these tests do not look at.
        SelectRows(model, rows, SelectRowsRequest { first, last, true, keep, toggle, notify, single }, [](int) {});
    }
    // Reads the selected bits and not the selection list, and gives the items in ascending order.
    QList<int> Selected() const
    {
        QList<int> items;
        for (int item = GetNextSelectedItem(model, kNoItem); item != kNoItem; item = GetNextSelectedItem(model, item))
            items.append(item);
        return items;
    }

    RecordingOwner owner;
    CReportItemModel model;
    ReportRowOrder rows { model };
};

} // namespace report_selection_test

using namespace report_selection_test;

// With single set, a range of 2 to 5 selects row 2 alone, even though keep is on, and the focus
// goes there too.
TEST(ReportSelectionTest, SingleSelectTakesTheFirstRowOnly)
{
    Fixture f(8);
    f.Select(2, 5, true, false, true, true);
    EXPECT_EQ(f.Selected(), QList<int> { 2 });
    EXPECT_EQ(f.rows.FocusRow(), 2);
    EXPECT_EQ(f.model.GetItemState(2) & RVIS_FOCUSED, quint32(RVIS_FOCUSED));
}

TEST(ReportSelectionTest, RangesKeepTogglesAndNotifyEachChange)
{
    Fixture f(8);
    f.Select(1, 2, false, false, true);
    EXPECT_EQ(f.Selected(), (QList<int> { 1, 2 }));
    EXPECT_EQ(f.owner.Count(RVN_ITEMSTATECHANGING), 2);
    EXPECT_EQ(f.owner.Count(RVN_ITEMSTATECHANGED), 2);
    f.owner.Clear();
    // Without keep, the rest goes.
    f.Select(5, 4, false, false, true);
    EXPECT_EQ(f.Selected(), (QList<int> { 4, 5 }));
    // Items 1 and 2 are taken off and 4 and 5 put on, which makes four changes.
    EXPECT_EQ(f.owner.Count(RVN_ITEMSTATECHANGED), 4);
    // The range was given as 5 to 4: the order does not matter for what is selected, but the focus
    // goes to the row named first.
    EXPECT_EQ(f.rows.FocusRow(), 5);
    f.Select(4, 6, true, true, false);
    // Toggling 4 to 6 takes off 4 and 5, which were selected, and puts on 6.
    EXPECT_EQ(f.Selected(), QList<int> { 6 });
    EXPECT_EQ(f.model.SelectionList(), QList<int> { 6 });
}

TEST(ReportSelectionTest, AnOwnerRefusingEveryChangeKeepsTheSelection)
{
    Fixture f(6);
    f.Select(1, 2, false, false, false);
    // An answer other than 0 to the changing notification refuses that change.
    f.owner.answers[RVN_ITEMSTATECHANGING] = 1;
    f.Select(4, 4, false, false, true);
    EXPECT_EQ(f.Selected(), (QList<int> { 1, 2 }));
    EXPECT_EQ(f.model.SelectionList(), (QList<int> { 1, 2 }));
    EXPECT_EQ(f.owner.Count(RVN_ITEMSTATECHANGED), 0);
    // Asked three times, for taking off 1 and 2 and for putting on 4; each was refused, so no
    // changed notification follows.
    EXPECT_EQ(f.owner.Count(RVN_ITEMSTATECHANGING), 3);
}

TEST(ReportSelectionTest, SelectingWithoutNotifyKeepsTheOwnerOut)
{
    Fixture f(6);
    f.Select(1, 2, false, false, false);
    f.Select(4, 4, false, false, false);
    EXPECT_EQ(f.Selected(), QList<int> { 4 });
    EXPECT_EQ(f.owner.seen_.size(), 0);
    // Clearing empties both the bits and the list.
    ClearSelection(f.model, f.rows, [](int) {});
    EXPECT_TRUE(f.Selected().isEmpty());
    EXPECT_TRUE(f.model.SelectionList().isEmpty());
}

TEST(ReportSelectionTest, AFlagSetOrClearedWithoutTheListKeepsTheListAsItWas)
{
    Fixture f(6);
    f.Select(1, 2, false, false, false);
    // As the control's SetRowState does: the bit changes, the list does not.
    f.model.StoreItemState(2, f.model.GetItemState(2) & ~quint32(RVIS_SELECTED));
    f.model.StoreItemState(4, RVIS_SELECTED);
    f.model.StoreItemState(5, RVIS_SELECTED);
    // Item 2 is listed already and is not listed twice; item 4 was never
    // listed and its bit goes without the list changing.
    f.Select(2, 2, true, false, false);
    f.Select(4, 4, true, true, false);
    EXPECT_EQ(f.model.SelectionList(), (QList<int> { 1, 2 }));
    EXPECT_EQ(f.Selected(), (QList<int> { 1, 2, 5 }));
    // Without keep only the listed items are taken off.
    f.Select(0, 0, false, false, false);
    EXPECT_EQ(f.model.SelectionList(), QList<int> { 0 });
    // Item 5 has its bit but is not in the list, so it stays selected.
    EXPECT_EQ(f.Selected(), (QList<int> { 0, 5 }));
}

TEST(ReportSelectionTest, AnOwnerChangingTheListBetweenRowsIsKept)
{
    Fixture f(6);
    f.Select(4, 5, false, false, false);
    // On the first row's change the owner empties the list and clears the bits.
    bool cleared = false;
    f.owner.onNotify = [&f, &cleared](CReportNmhdr& record) {
        if (record.code != RVN_ITEMSTATECHANGED || cleared)
            return;
        // Set before the call, so the owner acts once only, whatever that call sends.
        cleared = true;
        ClearSelection(f.model, f.rows, [](int) {});
    };
    f.Select(0, 2, true, false, true);
    // Row 0 was already selected when the owner cleared everything, so it is lost with 4 and 5;
    // rows 1 and 2 are selected afterwards and stay.
    EXPECT_EQ(f.model.SelectionList(), (QList<int> { 1, 2 }));
    EXPECT_EQ(f.Selected(), (QList<int> { 1, 2 }));
    // Item 0 is listed again once its bit is set again.
    f.Select(0, 0, true, false, true);
    // The list keeps the order of selecting, so item 0 comes last.
    EXPECT_EQ(f.model.SelectionList(), (QList<int> { 1, 2, 0 }));
}

TEST(ReportSelectionTest, AnOwnerChangingTheListWhileTheRestIsTakenOffIsKept)
{
    // On the first item taken off, the owner selects item 5 beside the new
    // selection and takes item 3 off the list and its bit.
    Fixture f(6);
    f.Select(1, 3, false, false, false);
    bool acted = false;
    f.owner.onNotify = [&f, &acted](CReportNmhdr& record) {
        // The code is tested first, so the cast is made only for a state change.
        if (record.code != RVN_ITEMSTATECHANGED || static_cast<CReportNotify&>(record).item != 1 || acted)
            return;
        acted = true;
        // Keep is on and notify is off, so item 5 is added without another notification reaching
        // this owner.
        SelectRows(f.model, f.rows, SelectRowsRequest { 5, 5, true, true, false, false, false }, [](int) {});
        f.model.StoreItemState(3, f.model.GetItemState(3) & ~quint32(RVIS_SELECTED));
        f.model.RemoveFromSelectionList(3);
    };
    f.Select(0, 0, false, false, true);
    // Item 5 was selected while the old selection was being taken off and is not swept away with
    // it, and item 3, already taken off by the owner, does not come back.
    EXPECT_EQ(f.Selected(), (QList<int> { 0, 5 }));
    EXPECT_EQ(f.model.SelectionList(), (QList<int> { 0, 5 }));
    // The next selection without keep takes item 5 off as well.
    f.owner.onNotify = nullptr;
    f.Select(4, 4, false, false, true);
    EXPECT_EQ(f.Selected(), QList<int> { 4 });
    EXPECT_EQ(f.model.SelectionList(), QList<int> { 4 });
}

TEST(ReportSelectionTest, ItemsTakenOffAndListedAgainKeepTheListInOrder)
{
    Fixture f(6);
    f.Select(0, 3, false, false, false);
    f.Select(1, 2, true, true, false);
    f.Select(1, 1, true, true, false);
    // Taking off 1 and 2 leaves 0 and 3; item 1 then goes to the end and not back to its old
    // place.
    EXPECT_EQ(f.model.SelectionList(), (QList<int> { 0, 3, 1 }));
    f.Select(1, 1, true, true, false);
    // Items deleted and inserted renumber the listed items only.
    f.model.DeleteItem(0);
    // The list was 0 and 3; item 0 goes with its deletion and item 3 becomes 2.
    EXPECT_EQ(f.model.SelectionList(), QList<int> { 2 });
    EXPECT_EQ(f.Selected(), QList<int> { 2 });
    CReportItem record;
    record.item = 0;
    f.model.InsertItem(&record);
    f.Select(0, 0, true, true, false);
    // The insert at 0 raises the listed 2 back to 3, and the new item 0 is added after it.
    EXPECT_EQ(f.model.SelectionList(), (QList<int> { 3, 0 }));
    EXPECT_TRUE(f.model.IsInSelectionList(3));
    EXPECT_FALSE(f.model.IsInSelectionList(2));
}

} // namespace tw::reports
