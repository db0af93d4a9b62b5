/*
 * Drives a report control with mouse events, key presses, header signals and a column drag, and
 * checks the selection, focus, widths and row order that follow. Apart from the last test, which
 * builds its own window, each test takes a ReportCtrlFixture with its three columns and recording
 * owner. An entry in owner.answers sets the owner's reply to a notification; for those tested
 * here, the answer 1 makes the control skip its own handling. Tests that send real clicks or keys
 * fill the rows first and then call Show, because cell positions and key focus depend on a shown,
 * active control.
 */
#include "console/reports/reportctrl/ui/CReportColumnList.h"
#include "console/reports/reportctrl/ui/tests/ReportCtrlFixture.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tw::reports {

using namespace Qt::StringLiterals;

using test::ReportCtrlFixture;

TEST(CReportCtrlInputTest, ShiftClickSelectsFromTheAnchorAndCtrlClickToggles)
{
    ReportCtrlFixture f;
    f.AddNumbered(12);
    f.Show();
    QTest::mouseClick(f.control.viewport(), Qt::LeftButton, {}, f.CellCentre(2, 0));
    EXPECT_EQ(f.Selected(), QList<int> { 2 });
    EXPECT_EQ(f.owner.Count(RVN_LBUTTONDOWN), 1);
    QTest::mouseClick(f.control.viewport(), Qt::LeftButton, Qt::ShiftModifier, f.CellCentre(7, 0));
    EXPECT_EQ(f.Selected(), (QList<int> { 2, 3, 4, 5, 6, 7 }));
    int row = 0;
    int position = 0;
    // The Shift+click extends the selection down to row 7, yet the focus stays on row 2, where the
    // plain click put it.
    f.control.GetFocusedCell(row, position);
    EXPECT_EQ(row, 2);
    // Ctrl+click takes row 4 out of 2 to 7 and still makes it the anchor, so the anchor need not
    // be a selected row. The same click again puts it back.
    QTest::mouseClick(f.control.viewport(), Qt::LeftButton, Qt::ControlModifier, f.CellCentre(4, 1));
    EXPECT_EQ(f.Selected(), (QList<int> { 2, 3, 5, 6, 7 }));
    EXPECT_EQ(f.control.Rows().AnchorRow(), 4);
    QTest::mouseClick(f.control.viewport(), Qt::LeftButton, Qt::ControlModifier, f.CellCentre(4, 1));
    EXPECT_EQ(f.Selected(), (QList<int> { 2, 3, 4, 5, 6, 7 }));
    // An owner that claims the click leaves the selection alone.
    f.owner.answers[RVN_LBUTTONDOWN] = 1;
    QTest::mouseClick(f.control.viewport(), Qt::LeftButton, {}, f.CellCentre(9, 0));
    EXPECT_EQ(f.Selected().size(), 6);
}

// SetRowState changes the selected bit and leaves the selection list: a
// Shift+click over such rows lists none twice, and takes the bit off only
// the listed rows outside the range.
TEST(CReportCtrlInputTest, ShiftClickOverRowsWhoseBitSetRowStateChanged)
{
    ReportCtrlFixture f;
    f.AddNumbered(12);
    f.Show();
    QTest::mouseClick(f.control.viewport(), Qt::LeftButton, {}, f.CellCentre(2, 0));
    QTest::mouseClick(f.control.viewport(), Qt::LeftButton, Qt::ShiftModifier, f.CellCentre(4, 0));
    // The clicks left 2, 3 and 4 in the list. Now row 3 is listed without its bit, and row 9 has
    // the bit without being listed.
    f.control.SetRowState(3, 0, RVIS_SELECTED);
    f.control.SetRowState(9, RVIS_SELECTED, RVIS_SELECTED);
    f.owner.Clear();
    QTest::mouseClick(f.control.viewport(), Qt::LeftButton, Qt::ShiftModifier, f.CellCentre(3, 0));
    // The new range is 2 to 3. Row 4 is listed and outside it, so it leaves the list and loses its
    // bit; row 9 is not listed, so its bit survives and Selected() still finds it.
    EXPECT_EQ(f.control.Items().SelectionList(), (QList<int> { 2, 3 }));
    EXPECT_EQ(f.Selected(), (QList<int> { 2, 3, 9 }));
    // Row 3 was selected again and row 4 lost its bit; each asked and told.
    EXPECT_EQ(f.owner.Count(RVN_ITEMSTATECHANGING), 2);
    EXPECT_EQ(f.owner.Count(RVN_ITEMSTATECHANGED), 2);
}

TEST(CReportCtrlInputTest, UpReachesTheTemplateRowOnlyWithTheStyle)
{
    // From row 1, two Up keys end on row 0 without the style and on the template row with it. The
    // two Down keys therefore end on row 2 or row 1, and Shift+Down adds one row in both cases.
    for (const bool templateRow : { false, true }) {
        ReportCtrlFixture f(templateRow ? quint32(RVS_TEMPLATEROW) : 0u);
        f.AddNumbered(5);
        f.Show();
        f.control.SelectItem(1, false);
        QTest::keyClick(&f.control, Qt::Key_Up);
        EXPECT_EQ(f.control.Rows().FocusRow(), 0);
        QTest::keyClick(&f.control, Qt::Key_Up);
        EXPECT_EQ(f.control.Rows().FocusRow(), templateRow ? kTemplateItem : 0) << templateRow;
        QTest::keyClick(&f.control, Qt::Key_Down);
        QTest::keyClick(&f.control, Qt::Key_Down);
        EXPECT_EQ(f.control.Rows().FocusRow(), templateRow ? 1 : 2);
        QTest::keyClick(&f.control, Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_EQ(f.Selected().size(), 2);
    }
}

TEST(CReportCtrlInputTest, AnOwnerAnsweringKeyDownStopsNavigation)
{
    ReportCtrlFixture f;
    f.AddNumbered(5);
    f.Show();
    f.control.SelectItem(1, false);
    // The owner is asked before the focus moves, with the focused item 1 in the notification; its
    // answer keeps the focus there instead of on row 2.
    f.owner.answers[RVN_KEYDOWN] = 1;
    QTest::keyClick(&f.control, Qt::Key_Down);
    EXPECT_EQ(f.control.Rows().FocusRow(), 1);
    EXPECT_EQ(f.owner.Count(RVN_KEYDOWN), 1);
    EXPECT_EQ(f.owner.Of(RVN_KEYDOWN).front().item, 1);
}

TEST(CReportCtrlInputTest, ADividerDoubleClickFitsTheWidestText)
{
    ReportCtrlFixture f;
    // The widest text stands in the middle row, so a fit that measured just the first or last row
    // would fail.
    f.AddRows({ { u"i"_s }, { QString(25, u'W') }, { u"WWWWW"_s } });
    int widest = 0;
    for (int item = 0; item < 3; ++item) {
        QRect extent;
        ASSERT_TRUE(f.control.GetSubItemExtent(item, 0, extent));
        widest = std::max(widest, extent.width());
    }
    // The columns start at 100 pixels, so a width above 200 shows that the fit really changed the
    // section.
    ASSERT_GT(widest, 200);
    // Emitting the header's signal directly stands in for the mouse, so the control need not be
    // shown here.
    emit f.control.GetHeader()->sectionHandleDoubleClicked(0);
    EXPECT_EQ(f.control.GetHeader()->sectionSize(0), widest);
    EXPECT_EQ(f.control.GetColumnWidth(0), widest);
    EXPECT_EQ(f.owner.Count(RVN_DIVIDERDBLCLICK), 1);
    EXPECT_GE(f.owner.Count(RVN_COLUMNCHANGED), 1);
    // Claimed by the owner, nothing is fitted.
    f.owner.answers[RVN_DIVIDERDBLCLICK] = 1;
    emit f.control.GetHeader()->sectionHandleDoubleClicked(1);
    EXPECT_EQ(f.control.GetColumnWidth(1), 100);
}

TEST(CReportCtrlInputTest, AHitTestScrolledFiftyPixelsGivesClientCoordinates)
{
    // Three columns of 100 pixels in a control 200 wide leave enough overflow to scroll by 50;
    // without it the position could not reach 50.
    ReportCtrlFixture f(0, QSize(200, 200));
    f.AddNumbered(3);
    f.Show();
    f.control.SetScrollPos(0, 50);
    ASSERT_EQ(f.control.GetScrollPos(0), 50);
    CReportHitTest hit;
    // Client x 60 plus the scroll of 50 is report x 110, which lies in column 1 (100 to 199). Its
    // rectangle comes back in client coordinates, so its left edge is 50.
    hit.point = QPoint(60, f.control.ReportRect().top() + 3);
    EXPECT_EQ(f.control.HitTest(hit), 0);
    EXPECT_EQ(hit.subItem, 1);
    EXPECT_EQ(hit.rect.left(), 100 - 50);
    EXPECT_EQ(hit.rect.width(), 100);
    EXPECT_EQ(hit.flags, quint32(RVHT_ONITEMTEXT));
}

TEST(CReportCtrlInputTest, HeaderClicksSortAndReverse)
{
    ReportCtrlFixture f;
    f.AddRows({ { u"b"_s }, { u"c"_s }, { u"a"_s } });
    f.Show();
    // x 50 is the middle of column 0, away from the dividers, where a press could start a resize.
    const QPoint section(50, f.control.GetHeader()->height() / 2);
    QTest::mouseClick(f.control.GetHeader()->viewport(), Qt::LeftButton, {}, section);
    // The order lists item numbers by row: "a" is item 2, "b" is 0 and "c" is 1. The second click
    // on the same column turns it round.
    EXPECT_EQ(f.control.GetRowOrder(), (QList<int> { 2, 0, 1 }));
    QTest::mouseClick(f.control.GetHeader()->viewport(), Qt::LeftButton, {}, section);
    EXPECT_EQ(f.control.GetRowOrder(), (QList<int> { 1, 0, 2 }));
    EXPECT_EQ(f.owner.Count(RVN_COLUMNCLICK), 2);
    f.control.ModifyStyle(0, RVS_NOSORT);
    QTest::mouseClick(f.control.GetHeader()->viewport(), Qt::LeftButton, {}, section);
    EXPECT_EQ(f.control.GetRowOrder(), (QList<int> { 1, 0, 2 }));
}

TEST(CReportCtrlInputTest, ColumnsTravelBetweenTheHeaderAndTheColumnList)
{
    for (const bool hides : { true, false }) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* owner = new testing::RecordingOwner;
        auto* control = new CReportCtrl;
        control->setFont(test::FixedFont());
        control->SetOwner(owner);
        auto* list = new CReportColumnList;
        layout->addWidget(control);
        layout->addWidget(list);
        window.resize(400, 500);
        control->ModifyStyle(0, hides ? quint32(RVS_DRAGOUTHIDES) : 0u);
        for (int column = 0; column < 3; ++column) {
            control->InsertColumn(
                column, CReportColumn { RVCF_STRING, 100, 0, -1, 0, QStringLiteral("C%1").arg(column) });
            control->ShowColumn(column, column);
        }
        control->SetColumnList(list);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The list holds the hidden columns, and all three are shown at this point.
        EXPECT_EQ(list->count(), 0);

        // A header item dragged onto the list.
        QWidget* header = control->GetHeader()->viewport();
        // x 150 lies in column 1. The first move goes just past the platform's drag distance, as a
        // shorter one would still count as a click.
        const QPoint start(150, header->height() / 2);
        QTest::mousePress(header, Qt::LeftButton, {}, start);
        QTest::mouseMove(header, start + QPoint(QApplication::startDragDistance() + 2, 0));
        // The header gets the press and every later event, so the point over the list is converted
        // to header coordinates.
        const QPoint onList = header->mapFromGlobal(list->viewport()->mapToGlobal(list->viewport()->rect().center()));
        QTest::mouseMove(header, onList);
        QTest::mouseRelease(header, Qt::LeftButton, {}, onList);
        EXPECT_EQ(control->IsColumnVisible(1), !hides) << hides;
        EXPECT_EQ(list->count(), hides ? 1 : 0);
        if (hides) {
            // And back, in front of column 0's right half: position 1.
            const QPoint entry = list->viewport()->mapToGlobal(list->visualItemRect(list->item(0)).center());
            const QPoint target = header->mapToGlobal(QPoint(70, header->height() / 2));
            ASSERT_TRUE(list->BeginDrag(entry));
            EXPECT_EQ(list->DraggedColumn(), 1);
            list->Dragging(target);
            list->Dropped(target);
            EXPECT_EQ(control->GetIndexFromColumn(1), 1);
            EXPECT_EQ(list->count(), 0);
        }
        // The control goes before the owner it was given, so it does not outlive it. Left to the
        // window, it would be destroyed at the end of the loop body, after the owner.
        delete control;
        delete owner;
    }
}

} // namespace tw::reports
