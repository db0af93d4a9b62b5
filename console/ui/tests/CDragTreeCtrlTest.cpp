/*
 * Drives a tree whose leaves can be dragged onto other leaves and whose items can carry check
 * boxes. Synthetic mouse events go to the tree's viewport, and the tree posts its results to a
 * receiver named by SetDropNotify or, for checks, to its owner. Because results are posted, a test
 * must process events before it looks at what arrived. Opening a folder and scrolling happen while
 * the mouse is held still, so those tests wait for the change instead of checking at once.
 */
#include "console/ui/CDragTreeCtrl.h"
#include "console/ui/DragTreeDropRecord.h"
#include "console/ui/core/CheckTree.h"
#include "console/ui/tests/DialogTestSupport.h"

#include "console/messages/MessageMap.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCursor>
#include <QScrollBar>
#include <QStyleOptionViewItem>

namespace cdrag_tree_ctrl_test {

using namespace tw::ui;
using namespace tw::ui::test;
using tw::shell::MessageMap;
using tw::shell::MessageRegistry;
using tw::shell::RegisteredMessage;

// The owner of a tree: takes its drops and its check messages through its message map.
class Owner : public QWidget {
public:
    Owner()
    {
        // The handler for a drop takes ownership of the record; the one for checks takes the two
        // plain numbers.
        m_messages.On<DragTreeDropRecord>(RegisteredMessage::DspDropOnTree, &Owner::OnDrop);
        m_messages.On(RegisteredMessage::DspSelTreeNode, &Owner::OnCheck);
    }
    void OnDrop(std::unique_ptr<DragTreeDropRecord> record)
    {
        // Copies the texts out at once, because the record is freed when this handler returns.
        drops.append({ record->DraggedItem().data().toString(), record->DropTarget().data().toString() });
    }
    void OnCheck(qint64 wParam, qint64 lParam) { checks.append({ wParam, lParam }); }
    // Registered messages are tried first; whatever the map does not take gets the ordinary widget
    // handling.
    bool event(QEvent* event) override { return m_messages.Dispatch(event) || QWidget::event(event); }

    QList<QPair<QString, QString>> drops;
    QList<QPair<qint64, qint64>> checks;

private:
    MessageMap m_messages { this };
};

// Builds an open folder with the leaves a and b, a collapsed item with one leaf inside, and a leaf
// c at the root. That makes four leaves in all, which the counts in the check test rely on.
class CDragTreeCtrlTest : public ::testing::Test {
protected:
    CDragTreeCtrlTest()
    {
        TreeItemModel& model = tree->Model();
        folder = model.InsertItem(QStringLiteral("folder"), -1);
        a = model.InsertItem(QStringLiteral("a"), -1, folder);
        b = model.InsertItem(QStringLiteral("b"), -1, folder);
        closed = model.InsertItem(QStringLiteral("closed"), -1);
        model.InsertItem(QStringLiteral("inside"), -1, closed);
        c = model.InsertItem(QStringLiteral("c"), -1);
        tree->expand(folder);
        owner.setGeometry(0, 0, 300, 400);
        tree->setGeometry(0, 0, 300, 400);
        // Shown with the tree filling it, so that visualRect gives real places for the mouse
        // events.
        owner.show();
    }
    QPoint At(const QModelIndex& item) const { return tree->visualRect(item).center(); }
    void Mouse(QEvent::Type type, const QPoint& point, Qt::MouseButtons buttons)
    {
        QWidget* viewport = tree->viewport();
        // Moves the real cursor along with the event, so code that asks for the cursor position
        // between events finds the same point.
        QCursor::setPos(viewport->mapToGlobal(point));
        QMouseEvent event(type, point, viewport->mapToGlobal(point), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    // Presses on one item, drags over the others in turn, and lets go.
    void Drag(const QModelIndex& from, const QList<QPoint>& over, bool release = true)
    {
        Mouse(QEvent::MouseButtonPress, At(from), Qt::LeftButton);
        // A first move just past the start distance turns the press into a drag before any target
        // is visited.
        Mouse(QEvent::MouseMove, At(from) + QPoint(QApplication::startDragDistance() + 2, 0), Qt::LeftButton);
        for (const QPoint& point : over)
            Mouse(QEvent::MouseMove, point, Qt::LeftButton);
        // The release happens at the last point passed, or at the start when there was none.
        // Without it the drag stays in progress for the test to go on with.
        if (release)
            Mouse(QEvent::MouseButtonRelease, over.isEmpty() ? At(from) : over.last(), Qt::NoButton);
    }
    // Asks the style where it draws the box, using an option filled like the one for painting the
    // item, so the click hits the box in whatever style is active.
    QPoint BoxOf(const QModelIndex& item) const
    {
        QStyleOptionViewItem option;
        option.initFrom(tree->viewport());
        option.rect = tree->visualRect(item);
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = item.data().toString();
        return tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree).center();
    }

    Owner owner;
    // The owner is the Qt parent and deletes the tree. The tester is declared after both, so it
    // goes first and does not outlive the model.
    CDragTreeCtrl* tree = new CDragTreeCtrl(&owner);
    QAbstractItemModelTester tester { &tree->Model(), QAbstractItemModelTester::FailureReportingMode::Fatal };
    QPersistentModelIndex folder, a, b, closed, c;
    const QEvent::Type dropMessage = MessageRegistry::type(RegisteredMessage::DspDropOnTree);
};

TEST_F(CDragTreeCtrlTest, DropOnAnotherLeafPostsTheRecord)
{
    tree->SetDropNotify(&owner, dropMessage);
    // Passes over the folder on the way; what counts is the item under the mouse at the release.
    Drag(a, { At(folder), At(c) });
    EXPECT_FALSE(tree->IsDragging());
    EXPECT_TRUE(owner.drops.isEmpty()); // posted, not sent
    QCoreApplication::processEvents();
    ASSERT_EQ(owner.drops.size(), 1);
    EXPECT_EQ(owner.drops.first(), qMakePair(QStringLiteral("a"), QStringLiteral("c")));
    EXPECT_EQ(tree->currentIndex(), QModelIndex(a)); // the dragged item stays selected
}

TEST_F(CDragTreeCtrlTest, DropsThatPostNothing)
{
    tree->SetDropNotify(&owner, dropMessage);
    Drag(a, { At(c), At(folder) }); // on a folder
    Drag(a, {}); // on itself
    Drag(a, { QPoint(150, 390) }); // on no item: the last item passed, the dragged one, stays the target
    Drag(folder, { At(c) }); // a folder is never dragged
    Drag(b, { At(c) }, false);
    EXPECT_TRUE(tree->IsDragging());
    QTest::keyClick(tree, Qt::Key_Escape); // cancels
    EXPECT_FALSE(tree->IsDragging());
    EXPECT_FALSE(tree->DropTarget().isValid());
    // The drag was cancelled, so this late release finds nothing to drop.
    Mouse(QEvent::MouseButtonRelease, At(c), Qt::NoButton);
    // An event type of None switches dragging off, even with a receiver set.
    tree->SetDropNotify(&owner, QEvent::None); // dragging off
    Drag(a, { At(c) });
    QCoreApplication::processEvents();
    EXPECT_TRUE(owner.drops.isEmpty());
}

TEST_F(CDragTreeCtrlTest, RecordForAReceiverThatHasGoneIsFreedWithItsMessage)
{
    auto receiver = std::make_unique<Owner>();
    tree->SetDropNotify(receiver.get(), dropMessage);
    Drag(a, { At(c) });
    // Destroyed before events are processed, so the message is still waiting; Qt removes posted
    // events together with their receiver.
    receiver.reset(); // the posted drop goes with it; run under AddressSanitizer this shows no leak
    QCoreApplication::processEvents();
    Drag(a, { At(b) }); // no receiver any more: nothing is posted
    QCoreApplication::processEvents();
    EXPECT_TRUE(owner.drops.isEmpty());
}

TEST_F(CDragTreeCtrlTest, FolderHeldUnderTheCursorOpens)
{
    tree->SetDropNotify(&owner, dropMessage);
    ASSERT_FALSE(tree->isExpanded(closed));
    // Keeps the button down over the collapsed item, without further moves, so that opening it is
    // up to the tree.
    Drag(a, { At(closed) }, false);
    ASSERT_TRUE(WaitFor([&] { return tree->isExpanded(closed); }));
    Mouse(QEvent::MouseButtonRelease, At(closed), Qt::NoButton);
}

TEST_F(CDragTreeCtrlTest, ScrollsNearTheEdges)
{
    TreeItemModel& model = tree->Model();
    // Sixty more rows make the contents taller than the 400-pixel tree, so there is something to
    // scroll.
    for (int i = 0; i < 60; ++i)
        model.InsertItem(QStringLiteral("leaf %1").arg(i), -1);
    tree->SetDropNotify(&owner, dropMessage);
    const int start = tree->verticalScrollBar()->value();
    Drag(a, { QPoint(150, tree->viewport()->height() + 100) }, false);
    // More than one step beyond the start shows that scrolling goes on without another mouse move.
    ASSERT_TRUE(WaitFor([&] { return tree->verticalScrollBar()->value() > start + 1; }));
    const int down = tree->verticalScrollBar()->value();
    Mouse(QEvent::MouseMove, QPoint(150, -100), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return tree->verticalScrollBar()->value() < down; }));
    // A point above the viewport has no item under it, yet the drag still has a target.
    EXPECT_TRUE(tree->DropTarget().isValid());
    Mouse(QEvent::MouseButtonRelease, QPoint(150, -100), Qt::NoButton);
}

TEST_F(CDragTreeCtrlTest, BoxClicksPropagateAndReportLeafCounts)
{
    tree->SetCheckMode(true);
    tree->SetCheckNotify(MessageRegistry::type(RegisteredMessage::DspSelTreeNode), 7);
    // An invalid index stands for the root, so the whole tree starts out unchecked.
    tree->SetCheckStateRecursive({}, check_tree::Unchecked);
    // Selects an item away from the boxes, so a selection changed by a box click would be noticed.
    tree->setCurrentIndex(c);
    Mouse(QEvent::MouseButtonPress, BoxOf(folder), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, BoxOf(folder), Qt::NoButton);
    TreeItemModel& model = tree->Model();
    // Checking the folder checks both leaves; unchecking one of them below leaves the folder
    // partly checked.
    EXPECT_EQ(model.StateImage(a), check_tree::Checked);
    EXPECT_EQ(model.StateImage(b), check_tree::Checked);
    EXPECT_EQ(tree->currentIndex(), QModelIndex(c)); // a click on a box selects nothing
    Mouse(QEvent::MouseButtonPress, BoxOf(a), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, BoxOf(a), Qt::NoButton);
    EXPECT_EQ(model.StateImage(folder), check_tree::PartlyChecked);
    QCoreApplication::processEvents();
    ASSERT_EQ(owner.checks.size(), 2);
    // The first number is the 7 given to SetCheckNotify. The second packs checked leaves into the
    // high half and unchecked ones into the low 16 bits: 2 and 2 after the folder, 1 and 3 after a
    // is cleared.
    EXPECT_EQ(owner.checks[0], qMakePair(qint64(7), qint64((2 << 16) | 2))); // b, a; closed's inside, c
    EXPECT_EQ(owner.checks[1], qMakePair(qint64(7), qint64((1 << 16) | 3)));
    // A click on the label is an ordinary click.
    Mouse(QEvent::MouseButtonPress, At(b), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, At(b), Qt::NoButton);
    EXPECT_EQ(model.StateImage(b), check_tree::Checked);
    EXPECT_EQ(tree->currentIndex(), QModelIndex(b));
    QStringList texts;
    tree->GetCheckedLeafTexts(texts, {});
    // Folders are not listed, even when partly checked, so b is the whole result.
    EXPECT_EQ(texts, QStringList({ QStringLiteral("b") }));
    EXPECT_EQ(tree->FindChildByText(folder, QStringLiteral("b")), QModelIndex(b));
}

} // namespace cdrag_tree_ctrl_test
