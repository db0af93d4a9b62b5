// The "Windows" dialog of command 121, offscreen over a sample frame's
// registry and MDI area: what it lists, its enabling by the number of
// selected lines, and what its commands do to the windows.

#include "console/shell/ui/CWindowListDlg.h"

#include "console/frame/tests/SampleWindows.h"
#include "console/ui/tests/AccessibleAudit.h"
#include "console/ui/tests/FocusAudit.h"
#include "console/ui/tests/MnemonicAudit.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tw::shell {
namespace window_list_dlg_test {

using namespace sample_windows;
using Dlg = CWindowListDlg;

class WindowListDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The frame is given a size and shown because Qt counts a child as visible only when its
        // parents are, and because the tiling tests need a real area to divide.
        frame.resize(900, 700);
        frame.show();
        // Tabbed view would not give the separate, freely placed and minimised frames that these
        // tests compare.
        frame.mdi->setViewMode(QMdiArea::SubWindowView);
    }

    // Uses show() and not exec(), so control returns to the test, which can then click the buttons
    // itself. The dialog is handed the frame's registry and MDI area, so it has to be destroyed
    // before the fixture; as a local of the test, it is.
    std::unique_ptr<Dlg> open()
    {
        auto dialog = std::make_unique<Dlg>(&frame, frame.windows, *frame.mdi);
        dialog->show();
        return dialog;
    }
    // The MDI area wraps a child in a QMdiSubWindow, and it is this wrapper that is minimised,
    // moved and activated. The cast gives null if the parent is of another type.
    static QMdiSubWindow* frameOf(const QWidget* child) { return qobject_cast<QMdiSubWindow*>(child->parentWidget()); }
    static QListWidget* list(const Dlg& dialog)
    {
        // The controls carry their command number as object name, so the number written as text
        // finds them.
        return dialog.findChild<QListWidget*>(QString::number(Dlg::IDC_WINDOWS));
    }
    static QPushButton* button(const Dlg& dialog, int id)
    {
        return dialog.findChild<QPushButton*>(QString::number(id));
    }
    static QStringList lines(const Dlg& dialog)
    {
        QStringList texts;
        for (int row = 0; row < list(dialog)->count(); ++row)
            texts << list(dialog)->item(row)->text();
        return texts;
    }
    // Selects the lines and lets the dialog's own message set the enabling.
    static void select(Dlg& dialog, std::initializer_list<int> rows)
    {
        // setSelected adds to what is already selected in a list of several choices, so the old
        // selection has to go first.
        list(dialog)->clearSelection();
        for (int row : rows)
            list(dialog)->item(row)->setSelected(true);
        // The enabling follows from an event posted to the dialog. Without delivering it here, a
        // button could still be in the state of the previous selection, and clicking a disabled
        // button does nothing.
        QCoreApplication::sendPostedEvents(&dialog);
    }

    FakeSession session;
    // The frame is built from the session, so the session is declared first and outlives it.
    SampleFrame frame { session };
};

TEST_F(WindowListDlgTest, ListsVisibleWindowsSortedByTitle)
{
    // The windows are opened out of title order, so a list in opening order would fail. Sorting
    // goes by character code: "CPU" comes before "Chart - CPU" because "P" is less than "h", and
    // "disk space" comes last because lower case follows upper case.
    frame.Open(WindowKind::Display, QStringLiteral("disk space"));
    SampleChild* cpu = frame.Open(WindowKind::Display, QStringLiteral("CPU"));
    frame.Open(WindowKind::LogFile, QStringLiteral("Log"));
    frame.Open(WindowKind::Chart, QStringLiteral("Chart - CPU"));
    SampleChild* minimised = frame.Open(WindowKind::Explorer, QStringLiteral("Explorer"));
    SampleChild* hidden = frame.Open(WindowKind::Alarms, QStringLiteral("Alarms"));
    frame.Open(WindowKind::HtmlViewer, QStringLiteral("Welcome"));
    frameOf(minimised)->showMinimized();
    frameOf(hidden)->hide();

    const auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Windows"));
    // Upper case before lower case; the minimised window is listed, the
    // hidden one and the HTML viewer are not.
    EXPECT_EQ(lines(*dialog),
        (QStringList { QStringLiteral("CPU"), QStringLiteral("Chart - CPU"), QStringLiteral("Explorer"),
            QStringLiteral("Log"), QStringLiteral("disk space") }));
    // ListedFrames runs parallel to the lines: its first entry is the "CPU" window, though that
    // was opened second.
    EXPECT_EQ(dialog->ListedFrames().first(), frameOf(cpu));
    EXPECT_EQ(list(*dialog)->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(WindowListDlgTest, EqualTitlesAreBothListedEachWithItsOwnWindow)
{
    SampleChild* first = frame.Open(WindowKind::Display, QStringLiteral("Services"));
    SampleChild* second = frame.Open(WindowKind::Display, QStringLiteral("Services"));
    // Makes the first window the active one, so that finding the second active at the end can only
    // come from the dialog.
    frame.Activate(first);
    const auto dialog = open();
    ASSERT_EQ(lines(*dialog), (QStringList { QStringLiteral("Services"), QStringLiteral("Services") }));
    // Titles cannot tell these two apart, so the check goes by window. With equal titles the
    // opening order is kept, and row 1 is the second window.
    EXPECT_EQ(dialog->ListedFrames(), (QList<QWidget*> { frameOf(first), frameOf(second) }));
    select(*dialog, { 1 });
    button(*dialog, Dlg::IDC_ACTIVATE)->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(frame.mdi->activeSubWindow(), frameOf(second));
}

TEST_F(WindowListDlgTest, EnablesTheButtonsByTheNumberOfSelectedLines)
{
    for (const char* title : { "A", "B", "C" })
        frame.Open(WindowKind::Display, QString::fromLatin1(title));
    const auto dialog = open();
    // The three flags stand for exactly one line, at least one line, and at least two lines
    // selected.
    struct Case {
        std::initializer_list<int> rows;
        bool single;
        bool some;
        bool several;
    };
    const Case cases[] = {
        { {}, false, false, false },
        { { 0 }, true, true, false },
        { { 0, 2 }, false, true, true },
        { { 0, 1, 2 }, false, true, true },
    };
    for (const Case& c : cases) {
        select(*dialog, c.rows);
        // Printed with a failure, to tell which case it was.
        const auto size = c.rows.size();
        EXPECT_EQ(button(*dialog, Dlg::IDC_ACTIVATE)->isEnabled(), c.single) << size;
        EXPECT_EQ(button(*dialog, Dlg::IDC_ACTIVATE_ONLY)->isEnabled(), c.single) << size;
        EXPECT_EQ(button(*dialog, Dlg::IDC_CLOSE_WINDOWS)->isEnabled(), c.some) << size;
        EXPECT_EQ(button(*dialog, Dlg::IDC_MINIMIZE)->isEnabled(), c.some) << size;
        EXPECT_EQ(button(*dialog, Dlg::IDC_TILE_HORIZONTALLY)->isEnabled(), c.several) << size;
        EXPECT_EQ(button(*dialog, Dlg::IDC_TILE_VERTICALLY)->isEnabled(), c.several) << size;
        EXPECT_TRUE(button(*dialog, Dlg::IDOK)->isEnabled()) << size;
    }
}

TEST_F(WindowListDlgTest, TheKeyboardStartsInTheListAndRunsDownTheButtons)
{
    for (const char* title : { "A", "B", "C" })
        frame.Open(WindowKind::Display, QString::fromLatin1(title));
    const auto dialog = open();
    // Stops the test if this fails, since the focus checks below rest on it.
    ASSERT_TRUE(tw::ui::test::OpenForKeyboard(*dialog));
    EXPECT_EQ(dialog->focusWidget(), list(*dialog));
    // Two selected lines disable the two activating buttons and enable the rest, so the audits run
    // over a dialog with both kinds.
    select(*dialog, { 0, 2 });
    // The audits return their findings as text; empty means none, and a failure prints what was
    // found.
    EXPECT_EQ(tw::ui::test::FocusFaults(*dialog), "");
    EXPECT_EQ(tw::ui::test::MnemonicFaults(*dialog), "");
    EXPECT_EQ(tw::ui::test::AccessibleFaults(*dialog), "");
}

TEST_F(WindowListDlgTest, ActivateRestoresAMinimisedWindow)
{
    SampleChild* log = frame.Open(WindowKind::LogFile, QStringLiteral("Log"));
    frame.Open(WindowKind::Display, QStringLiteral("Processes"));
    frameOf(log)->showMinimized();
    const auto dialog = open();
    // Row 0 is "Log", which sorts before "Processes".
    select(*dialog, { 0 });
    button(*dialog, Dlg::IDC_ACTIVATE)->click();
    EXPECT_FALSE(frameOf(log)->isMinimized());
    EXPECT_EQ(frame.mdi->activeSubWindow(), frameOf(log));
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(WindowListDlgTest, ActivateOnlyLeavesOnlyTheSelectedWindowRestored)
{
    SampleChild* a = frame.Open(WindowKind::Display, QStringLiteral("A"));
    SampleChild* b = frame.Open(WindowKind::Display, QStringLiteral("B"));
    SampleChild* c = frame.Open(WindowKind::Chart, QStringLiteral("C"));
    // The window to be selected starts minimised and the others restored, so the command has to
    // change all three.
    frameOf(b)->showMinimized();
    const auto dialog = open();
    select(*dialog, { 1 });
    button(*dialog, Dlg::IDC_ACTIVATE_ONLY)->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(frameOf(a)->isMinimized());
    EXPECT_FALSE(frameOf(b)->isMinimized());
    EXPECT_TRUE(frameOf(c)->isMinimized());
    EXPECT_EQ(frame.mdi->activeSubWindow(), frameOf(b));
}

TEST_F(WindowListDlgTest, TilesTheSelectedWindowsAndMinimisesTheOthers)
{
    SampleChild* a = frame.Open(WindowKind::Display, QStringLiteral("A"));
    SampleChild* b = frame.Open(WindowKind::Display, QStringLiteral("B"));
    SampleChild* c = frame.Open(WindowKind::Display, QStringLiteral("C"));
    const auto dialog = open();

    select(*dialog, { 0, 2 });
    // Rows 0 and 2 are "A" and "C"; "B", lying between them, has to make way although it was not
    // selected.
    button(*dialog, Dlg::IDC_TILE_HORIZONTALLY)->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(frameOf(b)->isMinimized());
    const QRect top = frameOf(a)->geometry();
    const QRect bottom = frameOf(c)->geometry();
    EXPECT_EQ(top.width(), frame.mdi->viewport()->width());
    EXPECT_EQ(bottom.width(), top.width());
    EXPECT_EQ(top.top(), 0);
    // QRect::bottom() is the last row inside the rectangle, so tiles that touch differ by one: a
    // tile at 0 with height 25 has bottom 24, and the next starts at 25.
    EXPECT_EQ(bottom.top(), top.bottom() + 1);

    // Nothing is selected anew: the dialog stayed open and kept its selection, or this button
    // would be disabled and the click without effect.
    button(*dialog, Dlg::IDC_TILE_VERTICALLY)->click();
    const QRect left = frameOf(a)->geometry();
    const QRect right = frameOf(c)->geometry();
    EXPECT_EQ(left.left(), 0);
    EXPECT_EQ(right.left(), left.right() + 1);
    EXPECT_EQ(left.height(), right.height());
    EXPECT_EQ(right.right(), frame.mdi->viewport()->width() - 1);
}

TEST_F(WindowListDlgTest, MinimiseAndCloseWorkOnTheSelectedWindowsAndTheDialogStays)
{
    SampleChild* a = frame.Open(WindowKind::Display, QStringLiteral("A"));
    frame.Open(WindowKind::Display, QStringLiteral("B"));
    SampleChild* c = frame.Open(WindowKind::Display, QStringLiteral("C"));
    // Makes this child turn down the request to close, as a window may.
    c->refuseClose = true;
    const auto dialog = open();

    select(*dialog, { 0, 1 });
    button(*dialog, Dlg::IDC_MINIMIZE)->click();
    EXPECT_TRUE(frameOf(a)->isMinimized());
    EXPECT_FALSE(frameOf(c)->isMinimized());
    EXPECT_TRUE(dialog->isVisible());

    // "C" refuses and stays listed; the others leave the registry and the list.
    select(*dialog, { 1, 2 });
    button(*dialog, Dlg::IDC_CLOSE_WINDOWS)->click();
    // Objects given to deleteLater go only when their deferred delete events are delivered. No
    // event loop runs here, so the test delivers them itself, for all receivers, before it counts
    // what is left.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(lines(*dialog), (QStringList { QStringLiteral("A"), QStringLiteral("C") }));
    EXPECT_EQ(frame.windows.Windows().size(), 2);
    // The refusing window is listed again but no longer selected, so there is nothing to close.
    EXPECT_FALSE(button(*dialog, Dlg::IDC_CLOSE_WINDOWS)->isEnabled());
}

TEST(WindowTilingTest, DividesTheAreaInTheTiledDirection)
{
    const QRect area(0, 0, 100, 50);
    EXPECT_EQ(TileRectangles(area, 2, TileDirection::Horizontal),
        (QList<QRect> { QRect(0, 0, 100, 25), QRect(0, 25, 100, 25) }));
    // 100 pixels do not divide by three: the tiles get 33, 33 and 34, the last taking the odd
    // pixel so that no gap is left at the edge.
    EXPECT_EQ(TileRectangles(area, 3, TileDirection::Vertical),
        (QList<QRect> { QRect(0, 0, 33, 50), QRect(33, 0, 33, 50), QRect(66, 0, 34, 50) }));
    // A single tile is the whole area, and the area's own origin (10, 20) is kept rather than
    // moved to 0.
    EXPECT_EQ(
        TileRectangles(QRect(10, 20, 30, 30), 1, TileDirection::Horizontal), (QList<QRect> { QRect(10, 20, 30, 30) }));
    EXPECT_TRUE(TileRectangles(area, 0, TileDirection::Vertical).isEmpty());
    // A default QRect has no width or height, so there is nothing to divide even though two tiles
    // are asked for.
    EXPECT_TRUE(TileRectangles(QRect(), 2, TileDirection::Vertical).isEmpty());
    // More windows than pixels: every window keeps a pixel, inside the area.
    const QList<QRect> crowded = TileRectangles(QRect(0, 0, 3, 10), 5, TileDirection::Vertical);
    // Stops here on a wrong count, as the loop would pass over an empty list without checking
    // anything.
    ASSERT_EQ(crowded.size(), 5);
    for (const QRect& tile : crowded) {
        // Three pixels shared by five tiles would give a width of 0. Each gets 1 instead, so some
        // tiles must lie on top of each other.
        EXPECT_EQ(tile.width(), 1);
        EXPECT_TRUE(QRect(0, 0, 3, 10).contains(tile));
    }
}

} // namespace window_list_dlg_test
} // namespace tw::shell
