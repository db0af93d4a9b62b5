/*
 * Drives a shown header control with synthetic mouse, help and window activation events and checks
 * what a user would see: section order, drop marker, cursor, widths, sort arrow and tool tips. The
 * fixture fixes the geometry, so the tests can work in plain pixels: the section at display
 * position n starts at x = 100 * n. A drag is split in two, StartDrag() leaving the button down
 * and Drop() releasing it, so that a test can look at the marker, the drag window and
 * GetDropResult() in between. Order() then turns the resulting arrangement into a string of
 * letters to compare.
 */
#include "console/ui/CFlatHeaderCtrl.h"

#include "console/ui/CHeaderDragWnd.h"
#include "console/ui/CHeaderDropWnd.h"
#include "console/ui/SysColor.h"
#include "console/ui/core/HeaderReorder.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QStandardItemModel>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace tw::ui {
namespace cflat_header_ctrl_test {

// Four sections "A" to "D", 100 pixels each, that may be dragged.
class CFlatHeaderCtrlTest : public ::testing::Test {
protected:
    CFlatHeaderCtrlTest()
        : m_model(1, 4)
        , m_tester(&m_model, QAbstractItemModelTester::FailureReportingMode::Warning)
    {
        m_model.setHorizontalHeaderLabels(
            { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D") });
        // The model goes in before the widths, because the header has no sections to resize until
        // it knows the four columns.
        m_header.setModel(&m_model);
        m_header.setDefaultSectionSize(100);
        for (int section = 0; section < 4; ++section)
            m_header.resizeSection(section, 100);
        // 500 pixels leave x = 400 to 499 free to the right of the last section; the tests use x =
        // 450 there as a place inside the header but over no section.
        m_header.resize(500, 24);
        m_header.SetDragDrop(true);
        m_header.show();
        // An EXPECT, as a constructor cannot use the ASSERT macros, which return from the function
        // they stand in.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_header));
    }

    QWidget* Viewport() { return m_header.viewport(); }

    // The sections' texts in display order.
    QString Order() const
    {
        QString order;
        // Walks display positions and maps each back to its model column. With the first column
        // dragged to the end the logical indexes read 1, 2, 3, 0, which gives "BCDA".
        for (int position = 0; position < m_header.count(); ++position)
            order += QChar(u'A' + m_header.logicalIndex(position));
        return order;
    }

    // Null when the header has no such child, which the tests take as "no marker is shown". Look
    // it up again after each mouse step rather than keeping the pointer.
    CHeaderDropWnd* Marker() const { return m_header.findChild<CHeaderDropWnd*>(); }

    // Presses on the section at a display position and drags past the
    // drag distance, then to pos.
    void StartDrag(int position, const QPoint& pos)
    {
        // The middle of the section, so position 2 is pressed at x = 250. This holds only while
        // the sections are 100 pixels wide.
        const QPoint start(position * 100 + 50, 12);
        QTest::mousePress(Viewport(), Qt::LeftButton, {}, start);
        // This extra move makes the drag start even if pos lies close to the press point; a single
        // move straight to pos could stay within the drag distance and count as no drag at all.
        QTest::mouseMove(Viewport(), start + QPoint(QApplication::startDragDistance() + 2, 0));
        QTest::mouseMove(Viewport(), pos);
    }

    void Drop(const QPoint& pos) { QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, pos); }

    // The header is declared last and so destroyed first, while the model it shows and the tester
    // watching that model still exist.
    QStandardItemModel m_model;
    QAbstractItemModelTester m_tester;
    CFlatHeaderCtrl m_header;
};

// Runs 32 drags: each of the four columns over the left and the right half of each of the four
// sections. The expected place comes from HeaderDropPosition() and the expected order from
// ReorderAfterDrop(), so this checks that the control agrees with those two functions.
TEST_F(CFlatHeaderCtrlTest, DragOverEveryDropPositionReordersAndShowsTheMarker)
{
    const QString columns = QStringLiteral("ABCD");
    for (int from = 0; from < 4; ++from) {
        for (int over = 0; over < 4; ++over) {
            for (const bool right : { false, true }) {
                m_header.reset(); // back to A B C D
                // Brings section 0 to position 0, then section 1 to position 1 and so on; a step
                // does not disturb the positions already filled. The check after it keeps one
                // failed round from spoiling the next.
                for (int position = 0; position < 4; ++position)
                    m_header.moveSection(m_header.visualIndex(position), position);
                ASSERT_EQ(Order(), columns);
                // 25 and 75 lie clearly in the left and right half of a section; over 2 on the
                // right half is x = 275.
                const QPoint pos(over * 100 + (right ? 75 : 25), 12);
                StartDrag(from, pos);
                const int expected = HeaderDropPosition(over, right, from);
                CHeaderDropWnd* marker = Marker();
                const QString place = QStringLiteral("from %1 over %2 %3").arg(from).arg(over).arg(right);
                if (expected < 0) {
                    // Its own position or the next: no marker, no move.
                    EXPECT_EQ(marker, nullptr) << place.toStdString();
                } else {
                    ASSERT_NE(marker, nullptr) << place.toStdString();
                    EXPECT_TRUE(marker->isVisible());
                    // The marker's edge is the last pixel before the section at the drop position:
                    // position 2 gives 199 and position 0 gives -1. Position 4, after the last
                    // section, has 400 instead of 399. The marker window starts 6 pixels left of
                    // that edge.
                    const int edge = expected < 4 ? expected * 100 - 1 : 400;
                    EXPECT_EQ(marker->x(), Viewport()->mapToGlobal(QPoint(edge, 0)).x() - 6) << place.toStdString();
                    EXPECT_EQ(marker->height(), Viewport()->height() + 20);
                }
                // The drag window and the result do not depend on the marker: a drag over a spot
                // that would move nothing is still a running drag over the header.
                EXPECT_NE(m_header.findChild<CHeaderDragWnd*>(), nullptr);
                EXPECT_EQ(m_header.GetDropResult(), CFlatHeaderCtrl::DropOnHeader);
                Drop(pos);
                // findChild() also finds hidden children, so both windows must have stopped being
                // children of the header once the release returns, not merely be out of sight.
                EXPECT_EQ(Marker(), nullptr);
                EXPECT_EQ(m_header.findChild<CHeaderDragWnd*>(), nullptr);

                QString reordered;
                // Stays in its starting order when the drop position is negative, so the same
                // comparison covers drops that must change nothing.
                QList<int> order { 0, 1, 2, 3 };
                if (expected >= 0)
                    order = ReorderAfterDrop(order, from, expected);
                for (const int section : std::as_const(order))
                    reordered += columns.at(section);
                EXPECT_EQ(Order(), reordered) << place.toStdString();
            }
        }
    }
}

TEST_F(CFlatHeaderCtrlTest, DropsAwayFromTheHeader)
{
    QWidget target;
    // 200 pixels below the header, so the two windows do not overlap and a point over one is not
    // over the other.
    target.setGeometry(m_header.geometry().translated(0, 200));
    target.show();
    m_header.SetDropTarget(&target);

    // Beyond the last column, over no section: no position, away.
    StartDrag(1, QPoint(450, 12));
    EXPECT_EQ(m_header.GetDropResult(), CFlatHeaderCtrl::DropAway);
    EXPECT_EQ(Marker(), nullptr);
    EXPECT_EQ(Viewport()->cursor().shape(), Qt::ForbiddenCursor);
    Drop(QPoint(450, 12));
    EXPECT_EQ(Order(), QStringLiteral("ABCD"));
    // GetDropResult() is read while the drag runs; GetDragResult() still tells the outcome after
    // the release.
    EXPECT_EQ(m_header.GetDragResult(), CFlatHeaderCtrl::DropAway);

    // Over the drop target.
    const QPoint overTarget = Viewport()->mapFromGlobal(target.mapToGlobal(QPoint(50, 10)));
    StartDrag(1, overTarget);
    EXPECT_EQ(m_header.GetDropResult(), CFlatHeaderCtrl::DropOnTarget);
    // The cursor tells the user what a release would do: the plain arrow over an accepting target,
    // the forbidden sign over nothing.
    EXPECT_EQ(Viewport()->cursor().shape(), Qt::ArrowCursor);
    Drop(overTarget);
    // A drop on the target leaves the header's own order alone.
    EXPECT_EQ(Order(), QStringLiteral("ABCD"));

    // A column that may not leave the header.
    HeaderItemProps props;
    // The same drag to the same point succeeded a moment ago, so the flag alone makes the
    // difference between DropOnTarget and DropRefused.
    props.flags = HeaderItemProps::NoDragOut;
    ASSERT_TRUE(m_header.SetItemEx(1, props));
    StartDrag(1, overTarget);
    EXPECT_EQ(m_header.GetDropResult(), CFlatHeaderCtrl::DropRefused);
    EXPECT_EQ(Viewport()->cursor().shape(), Qt::ForbiddenCursor);
    Drop(overTarget);
}

TEST_F(CFlatHeaderCtrlTest, ADragEndsWithoutADropWhenTheWindowIsNoLongerActive)
{
    // x = 375 is the right half of the last section, so a completed drop would move "A" to the
    // end. The marker check proves that the drag was really under way before the window loses its
    // activation.
    StartDrag(0, QPoint(375, 12));
    ASSERT_NE(Marker(), nullptr);
    QWidget other;
    other.show();
    other.activateWindow();
    // Activation arrives through the event loop, so both it and the end of the drag are waited for
    // rather than checked at once.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(m_header.isActiveWindow());
    EXPECT_TRUE(QTest::qWaitFor([this] { return Marker() == nullptr; }));
    EXPECT_EQ(m_header.findChild<CHeaderDragWnd*>(), nullptr);
    // The button is still down from the test's point of view. This late release must find no drag
    // left to finish, or the order would become "BCDA".
    Drop(QPoint(375, 12));
    EXPECT_EQ(Order(), QStringLiteral("ABCD"));
}

TEST_F(CFlatHeaderCtrlTest, TheOwnerCanRefuseTheReorder)
{
    // The owner answers by writing through the pointer while the signal is being emitted, which
    // needs a direct connection as here. The marker still shows during the drag, because the
    // refusal comes only at its end.
    QObject::connect(&m_header, &CFlatHeaderCtrl::endDrag, &m_header, [](int, bool* refuse) { *refuse = true; });
    StartDrag(0, QPoint(375, 12));
    ASSERT_NE(Marker(), nullptr);
    Drop(QPoint(375, 12));
    EXPECT_EQ(Order(), QStringLiteral("ABCD"));
    EXPECT_EQ(Marker(), nullptr);
}

TEST_F(CFlatHeaderCtrlTest, ARefusedStartDragsNothing)
{
    QObject::connect(&m_header, &CFlatHeaderCtrl::beginDrag, &m_header, [](int, bool* refuse) { *refuse = true; });
    int ends = 0;
    QObject::connect(&m_header, &CFlatHeaderCtrl::endDrag, &m_header, [&ends](int, bool*) { ++ends; });
    StartDrag(0, QPoint(375, 12));
    EXPECT_EQ(m_header.findChild<CHeaderDragWnd*>(), nullptr);
    EXPECT_EQ(Marker(), nullptr);
    Drop(QPoint(375, 12));
    // The end is signalled once even though the start was refused, so an owner that pairs the two
    // signals stays balanced.
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Order(), QStringLiteral("ABCD"));
}

TEST_F(CFlatHeaderCtrlTest, APlainClickIsAClickAndADragIsNot)
{
    int clicks = 0;
    QObject::connect(&m_header, &QHeaderView::sectionClicked, &m_header, [&clicks](int) { ++clicks; });
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, QPoint(150, 12));
    EXPECT_EQ(clicks, 1);
    // The pointer goes beyond the drag distance and comes back to x = 160, inside the section it
    // was pressed on. Without the drag in between, that release would count as a second click.
    StartDrag(1, QPoint(160, 12));
    Drop(QPoint(160, 12));
    EXPECT_EQ(clicks, 1);
}

TEST_F(CFlatHeaderCtrlTest, WidthsFollowTheItemProperties)
{
    HeaderItemProps props;
    props.minimumWidth = 40;
    props.maximumWidth = 100;
    ASSERT_TRUE(m_header.SetItemEx(0, props));
    // Both requests lie outside the limits of 40 to 100 and are clamped: 150 becomes 100 and 5
    // becomes 40.
    m_header.resizeSection(0, 150);
    EXPECT_EQ(m_header.sectionSize(0), 100);
    m_header.resizeSection(0, 5);
    EXPECT_EQ(m_header.sectionSize(0), 40);

    // The limits of 40 and 100 are still in props here, which is why a width of 150 shows that
    // FixedWidth switches them off. The Fixed mode does not block resizeSection() called from
    // code.
    props.flags = HeaderItemProps::FixedWidth;
    ASSERT_TRUE(m_header.SetItemEx(1, props));
    EXPECT_EQ(m_header.sectionResizeMode(1), QHeaderView::Fixed);
    m_header.resizeSection(1, 150);
    EXPECT_EQ(m_header.sectionSize(1), 150); // no limits on a fixed width

    // Starts from fresh properties so that the old limits cannot clamp the automatic width.
    props = HeaderItemProps();
    props.flags = HeaderItemProps::AutoWidth | HeaderItemProps::AutoWidthWithArrow;
    ASSERT_TRUE(m_header.SetItemEx(2, props));
    const int s = CFlatHeaderCtrl::kSpacing;
    // Setting the flag fits the section at once: spacing, arrow, spacing, text, spacing. The
    // arrow's room is included although no sort mark is set.
    EXPECT_EQ(m_header.sectionSize(2),
        s + CFlatHeaderCtrl::kArrowSize + s + m_header.fontMetrics().horizontalAdvance(QStringLiteral("C")) + s);

    HeaderItemProps read;
    EXPECT_TRUE(m_header.GetItemEx(0, &read));
    EXPECT_EQ(read.maximumWidth, 100);
    // Index 4 is the first one past the four sections, and both the getter and the setter refuse
    // it.
    EXPECT_FALSE(m_header.GetItemEx(4, &read));
    EXPECT_FALSE(m_header.SetItemEx(4, props));

    // The properties follow inserted and removed columns.
    m_model.insertColumn(0);
    EXPECT_TRUE(m_header.GetItemEx(1, &read));
    EXPECT_EQ(read.maximumWidth, 100);
    // After the insertion the old first two columns stand at 1 and 2. Removing the new column and
    // the old first one leaves the old second column at 0, with its FixedWidth flag.
    m_model.removeColumns(0, 2);
    EXPECT_TRUE(m_header.GetItemEx(0, &read));
    EXPECT_EQ(read.flags, unsigned(HeaderItemProps::FixedWidth));
}

TEST_F(CFlatHeaderCtrlTest, SortColumnAndMarkerPositions)
{
    m_header.SetSortMark(2, true);
    bool ascending = false;
    EXPECT_EQ(m_header.GetSortColumn(&ascending), 2);
    EXPECT_TRUE(ascending);

    // The 8 x 8 arrow after the text, apex up: highlight right of the
    // apex, shadow left of it, both on the arrow's top row.
    const int x = 2 * CFlatHeaderCtrl::kSpacing + m_header.fontMetrics().horizontalAdvance(QStringLiteral("C"));
    // A viewport 24 pixels high gives (24 - 9) / 2 = 7 as the arrow's top row.
    const int top = (Viewport()->height() - 8 - 1) / 2;
    QImage picture = Viewport()->grab().toImage();
    const QRgb highlight = SysColor(tw::syscolors::BtnHighlight).rgb();
    const QRgb shadow = SysColor(tw::syscolors::BtnShadow).rgb();
    // 200 is the left edge of section 2. Columns x + 3 and x + 4 are the middle two of the arrow's
    // eight, where its two slopes meet.
    EXPECT_EQ(picture.pixel(200 + x + 4, top), highlight);
    EXPECT_EQ(picture.pixel(200 + x + 3, top), shadow);
    EXPECT_EQ(picture.pixel(200 + x + 1, top + 7), highlight); // the base
    // Descending turns the arrow over: the apex moves to row top + 7 and the base to row top,
    // where it is now drawn in shadow instead of highlight. A new grab is needed, as the old
    // picture does not change.
    m_header.SetSortColumn(2, false);
    picture = Viewport()->grab().toImage();
    EXPECT_EQ(picture.pixel(200 + x + 4, top + 7), highlight);
    EXPECT_EQ(picture.pixel(200 + x + 3, top + 7), shadow);
    EXPECT_EQ(picture.pixel(200 + x + 1, top), shadow); // the base

    // Positions 4 and 5 both mark the right end of the last section at x = 400. Position 6 is
    // returned like the others but removes the marker.
    for (const int position : { 4, 5 }) {
        EXPECT_EQ(m_header.SetHotDivider(position), position);
        ASSERT_NE(Marker(), nullptr);
        EXPECT_EQ(Marker()->x(), Viewport()->mapToGlobal(QPoint(400, 0)).x() - 6);
    }
    EXPECT_EQ(m_header.SetHotDivider(6), 6);
    EXPECT_EQ(Marker(), nullptr);
    EXPECT_EQ(m_header.SetHotDivider(1), 1);
    // x = 260 is in the right half of section 2, so the nearest divider is the one after it, 3. x
    // = 450 is over no section: it answers -1 and takes the marker away.
    EXPECT_EQ(m_header.SetHotDividerAt(Viewport()->mapToGlobal(QPoint(260, 5))), 3);
    EXPECT_EQ(m_header.SetHotDividerAt(Viewport()->mapToGlobal(QPoint(450, 5))), -1);
    EXPECT_EQ(Marker(), nullptr);
}

TEST_F(CFlatHeaderCtrlTest, ToolTipsShowTheSectionsTextCut)
{
    HeaderItemProps props;
    props.toolTip = QString(100, QLatin1Char('t'));
    ASSERT_TRUE(m_header.SetItemEx(1, props));
    QHelpEvent over(QEvent::ToolTip, QPoint(150, 12), Viewport()->mapToGlobal(QPoint(150, 12)));
    // Sent straight to the viewport, so the tip is handled before the call returns and no hover
    // delay has to be waited for.
    QApplication::sendEvent(Viewport(), &over);
    EXPECT_TRUE(QToolTip::text().isEmpty()); // tool tips are off

    m_header.EnableToolTips(true);
    QApplication::sendEvent(Viewport(), &over);
    EXPECT_EQ(QToolTip::text(), QString(CFlatHeaderCtrl::kMaxTextLength, QLatin1Char('t')));
}

// A section's text and tool tip are cut to 79 UTF-16 units; a character
// beyond the basic plane across the cut is left out whole, so neither the
// tip nor the width measured for the text holds half of it.
TEST_F(CFlatHeaderCtrlTest, CutTextsKeepEveryCharacterWhole)
{
    // 78 units plus an emoji of two UTF-16 units make 80. A plain cut at 79 would fall between the
    // emoji's halves, so only the 78 units before it may remain.
    const QString kept = QString(CFlatHeaderCtrl::kMaxTextLength - 1, QLatin1Char('t'));
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    HeaderItemProps props;
    props.toolTip = kept + emoji;
    ASSERT_TRUE(m_header.SetItemEx(1, props));
    m_header.EnableToolTips(true);
    QHelpEvent over(QEvent::ToolTip, QPoint(150, 12), Viewport()->mapToGlobal(QPoint(150, 12)));
    QApplication::sendEvent(Viewport(), &over);
    EXPECT_EQ(QToolTip::text().toStdString(), kept.toStdString());

    m_model.setHeaderData(2, Qt::Horizontal, kept);
    const int keptWidth = m_header.AutoWidth(2, false);
    m_model.setHeaderData(2, Qt::Horizontal, kept + emoji);
    // An equal width shows that nothing of the emoji was measured.
    EXPECT_EQ(m_header.AutoWidth(2, false), keptWidth);
}

TEST_F(CFlatHeaderCtrlTest, HeaderPropertiesByNumber)
{
    QWidget target;
    // A null widget pointer is accepted for the drop target, while a string is refused for the
    // same number. The numbers 3 and 7 are refused even with a plain integer.
    const struct {
        unsigned id;
        QVariant value;
        bool accepted;
    } cases[] = {
        { CFlatHeaderCtrl::PropNoDropCursor, 106, true },
        { CFlatHeaderCtrl::PropDropTarget, QVariant::fromValue<QWidget*>(&target), true },
        { CFlatHeaderCtrl::PropDropTarget, QVariant::fromValue<QWidget*>(nullptr), true },
        { CFlatHeaderCtrl::PropToolTips, true, true },
        { CFlatHeaderCtrl::PropDropTarget, QStringLiteral("window"), false },
        { 3, 1, false },
        { 7, 1, false },
    };
    for (const auto& row : cases)
        EXPECT_EQ(m_header.SetHeaderProperty(row.id, row.value), row.accepted) << row.id;

    // Tool tips switched on through their number.
    HeaderItemProps props;
    props.toolTip = QStringLiteral("Second");
    ASSERT_TRUE(m_header.SetItemEx(1, props));
    QHelpEvent help(QEvent::ToolTip, QPoint(150, 12), Viewport()->mapToGlobal(QPoint(150, 12)));
    QApplication::sendEvent(Viewport(), &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Second"));
    // The tip belongs to the whole application, not to this header, so it would otherwise outlive
    // the test.
    QToolTip::hideText();
}

} // namespace cflat_header_ctrl_test
} // namespace tw::ui
