// The display grid view over a generic format: rows read from the format,
// whole-row selection without editing, header clicks that sort and reverse,
// zoom steps and limits, row colours and the highlight, "..." endings.

#include "console/display/ui/CDspGridView.h"

#include "console/display/CellPools.h"
#include "console/display/DisplayService.h"
#include "console/display/tests/DisplayTestData.h"
#include "console/display/ui/DspCellDelegate.h"

#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

#include <gtest/gtest.h>

namespace tw::display {
namespace cdsp_grid_view_test {

using test::Lines;

// One agent, srv1, answers with the rows b, a, c and the sizes 20, 30, 10, so neither column
// starts out sorted. Name is column 1 and Size column 2, since column 0 comes before the defined
// ones. Only row a carries the extra line that gives it colours.
class CDspGridViewTest : public ::testing::Test {
protected:
    CDspGridViewTest()
    {
        test::SetUpGeneric(m_format, m_definition);
        {
            // The reply is written under the cell pool lock, and the inner braces end the lock
            // before RefreshGrid is called. Keep that order when adding a reply.
            const CellPoolLock lock;
            test::Reply(m_format, 0, QStringLiteral("srv1"),
                Lines({ "NA : b", "SZ : 20", "@", "NA : a", "SZ : 30", "&T : 1 0 0", "@", "NA : c", "SZ : 10", "@" }));
        }
        m_view.RefreshGrid();
        m_view.resize(640, 300);
        m_view.show();
        QApplication::processEvents();
    }

    QStringList Column(int column)
    {
        QStringList texts;
        for (int row = 0; row < m_view.Model().rowCount(); ++row)
            texts.append(m_view.Model().index(row, column).data().toString());
        return texts;
    }

    void ClickHeader(int section)
    {
        QHeaderView* header = m_view.horizontalHeader();
        // The middle of the section, because a press near its edge would start resizing the column
        // and not sort it.
        const QPoint at(
            header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    // Replies as a second agent, so the three srv1 rows stay. A later Feed with rows takes the
    // place of the earlier srv2 rows and does not add to them. Nothing shows until a refresh.
    void Feed(const QStringList& lines)
    {
        const CellPoolLock lock;
        test::Reply(m_format, 1, QStringLiteral("srv2"), lines);
    }

    bool m_userActive = false;
    customdisplay::CCusDspDef m_definition = test::MakeDefinition({ { "NA", "Name" }, { "SZ", "Size", kSortNumber } });
    CDspGenericFormat m_format;
    DisplayService m_displays;
    // Declared last, since it is built from the members above. The callback reads m_userActive at
    // the time of each call, so a test can switch it later, and the 30 ms delay keeps the repaint
    // tests short.
    CDspGridView m_view { m_format, m_displays, [this](std::chrono::milliseconds) { return m_userActive; },
        std::chrono::milliseconds(30) };
};

TEST_F(CDspGridViewTest, ShowsTheFormatsRowsWholeAndReadOnly)
{
    EXPECT_EQ(m_view.model(), &m_view.Model());
    EXPECT_EQ(m_view.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(m_view.selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(m_view.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(Column(1), Lines({ "b", "a", "c" }));
    EXPECT_EQ(m_view.Model().headerData(2, Qt::Horizontal).toString(), QStringLiteral("Size"));
    m_view.selectRow(1);
    EXPECT_EQ(m_view.selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(m_view.selectionModel()->selectedIndexes().size(), 3);
    EXPECT_FALSE(m_view.viewport()->grab().isNull());
}

TEST_F(CDspGridViewTest, EachViewTakesTheNextDisplayId)
{
    // The fixture's own DisplayService hands out the numbers, so each test starts again at 1.
    // Making a view also writes its number into the format, which is why other has 2 without a
    // further call.
    EXPECT_EQ(m_view.GetDisplayId(), 1u);
    EXPECT_EQ(m_format.GetDisplayId(), 1);
    CDspGenericFormat other;
    const CDspGridView second(other, m_displays, CDspGridView::UserActivity(), std::chrono::milliseconds(250));
    EXPECT_EQ(second.GetDisplayId(), 2u);
    EXPECT_EQ(other.GetDisplayId(), 2);
}

// A click sorts upwards unless the rows already stand that way, and then downwards. By name, b, a,
// c becomes a, b, c and then c, b, a. That leaves the sizes at 10, 20, 30, so the first click on
// Size goes straight to 30, 20, 10.
TEST_F(CDspGridViewTest, HeaderClicksSortAndReverse)
{
    ClickHeader(1);
    EXPECT_EQ(Column(1), Lines({ "a", "b", "c" }));
    ClickHeader(1);
    EXPECT_EQ(Column(1), Lines({ "c", "b", "a" }));
    // Ascending by size would leave c, b, a as they are: the click reverses.
    ClickHeader(2);
    EXPECT_EQ(Column(2), Lines({ "30", "20", "10" }));
    ClickHeader(2);
    EXPECT_EQ(Column(2), Lines({ "10", "20", "30" }));
}

TEST_F(CDspGridViewTest, TheSelectionStaysOnItsRowsThroughSortsAndRefreshes)
{
    const auto selectedNames = [this] {
        QStringList names;
        for (const QModelIndex& row : m_view.selectionModel()->selectedRows(1))
            names.append(row.data().toString());
        // selectedRows promises no order, so the names are sorted and the checks compare which
        // rows are selected, not where they stand.
        names.sort();
        return names;
    };
    m_view.selectRow(1);
    // Select without Clear keeps row 1, and Rows widens the one cell to its whole row, without
    // which selectedRows would not count it.
    m_view.selectionModel()->select(
        m_view.Model().index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_EQ(selectedNames(), Lines({ "a", "c" }));
    ClickHeader(1);
    ASSERT_EQ(Column(1), Lines({ "a", "b", "c" }));
    EXPECT_EQ(selectedNames(), Lines({ "a", "c" }));
    EXPECT_EQ(m_view.currentIndex().sibling(m_view.currentIndex().row(), 1).data().toString(), QStringLiteral("a"));
    ClickHeader(1);
    EXPECT_EQ(selectedNames(), Lines({ "a", "c" }));

    Feed(Lines({ "NA : 0", "SZ : 5", "@" }));
    m_view.RefreshGrid();
    // The rows stood c, b, a; with 0 added this click gives 0, a, b, c. So a moves from row 2 to
    // row 1 and c from row 0 to row 3, and a selection kept by row number would now be on other
    // names.
    ClickHeader(1);
    ASSERT_EQ(Column(1), Lines({ "0", "a", "b", "c" }));
    EXPECT_EQ(selectedNames(), Lines({ "a", "c" }));
    Feed({});
    m_view.RefreshGrid();
    EXPECT_EQ(selectedNames(), Lines({ "a", "c" }));
}

// The selected row's own agent replies again with a process added above it:
// every entry of that agent is made anew, so the selection has to find its
// process by the key columns, or let go of it; it never lands on the process
// that now stands in its row, which a menu option would then act on.
TEST(CDspGridViewRepliesTest, TheSelectionFollowsItsKeyWhenItsAgentRepliesAgain)
{
    struct Case {
        const char* name;
        int pidUnique;
        QStringList selectedAfter;
    };
    const Case cases[] = {
        { "keyed by pid", 1, Lines({ "a" }) },
        { "no key but the agent", 0, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const customdisplay::CCusDspDef definition
            = test::MakeDefinition({ { "NA", "Name" }, { "PI", "Pid", kSortNumber, 0, 1, c.pidUnique } });
        CDspGenericFormat format;
        test::SetUpGeneric(format, definition);
        DisplayService displays;
        CDspGridView view { format, displays, [](std::chrono::milliseconds) { return false; },
            std::chrono::milliseconds(30) };
        const auto reply = [&](const QStringList& lines) {
            {
                const CellPoolLock lock;
                test::Reply(format, 0, QStringLiteral("srv1"), lines);
            }
            view.RefreshGrid();
        };
        reply(Lines({ "NA : b", "PI : 20", "@", "NA : a", "PI : 30", "@", "NA : c", "PI : 10", "@" }));
        view.resize(640, 300);
        view.show();
        QApplication::processEvents();
        view.selectRow(1);
        ASSERT_EQ(view.Model().index(1, 1).data().toString(), QStringLiteral("a"));

        // Row 1 held a and now holds b, as n pushed every row down by one. With the pid as key, 30
        // finds a again in row 2; with no key nothing can be matched and the selection goes empty.
        reply(Lines(
            { "NA : n", "PI : 5", "@", "NA : b", "PI : 20", "@", "NA : a", "PI : 30", "@", "NA : c", "PI : 10", "@" }));
        QStringList selected;
        for (const QModelIndex& row : view.selectionModel()->selectedRows(1))
            selected.append(row.data().toString());
        EXPECT_EQ(selected, c.selectedAfter);
        QStringList codes;
        QStringList titles;
        QStringList values;
        EXPECT_EQ(view.GetSelectedRowFields(codes, titles, values), !c.selectedAfter.isEmpty());
        EXPECT_EQ(values.value(1), c.selectedAfter.value(0));
    }
}

TEST_F(CDspGridViewTest, ZoomStepsScaleTheFontWithinTheirLimits)
{
    const qreal base = m_view.font().pointSizeF();
    EXPECT_FALSE(m_view.CanZoomNormal());
    m_view.ZoomIn();
    EXPECT_EQ(m_view.GetZoom(), 120);
    EXPECT_DOUBLE_EQ(m_view.font().pointSizeF(), base * 1.2);
    for (int step = 0; step < 20; ++step)
        m_view.ZoomIn();
    EXPECT_EQ(m_view.GetZoom(), 400);
    EXPECT_FALSE(m_view.CanZoomIn());
    m_view.ZoomNormal();
    EXPECT_EQ(m_view.GetZoom(), 100);
    EXPECT_DOUBLE_EQ(m_view.font().pointSizeF(), base);
    for (int step = 0; step < 20; ++step)
        m_view.ZoomOut();
    EXPECT_EQ(m_view.GetZoom(), 60);
    EXPECT_FALSE(m_view.CanZoomOut());
    // A value the view does not take leaves the zoom as it was, at 60, and is not moved to a
    // nearby one; 250 is taken.
    m_view.SetZoom(110);
    EXPECT_EQ(m_view.GetZoom(), 60);
    m_view.SetZoom(250);
    EXPECT_EQ(m_view.GetZoom(), 250);
}

TEST_F(CDspGridViewTest, RowColoursBarsAndHighlight)
{
    const QModelIndex coloured = m_view.Model().index(1, 1);
    EXPECT_EQ(m_view.CellColours(coloured, false), (DspCellColours { true, -1, 1 }));
    EXPECT_FALSE(m_view.CellColours(m_view.Model().index(0, 1), false).set);
    m_view.SetBarAppearance({ true, 1, 0xFFFFFF, 0xEEEEEE, 0x000010 });
    EXPECT_EQ(m_view.CellColours(m_view.Model().index(0, 1), false), (DspCellColours { true, 0xFFFFFF, 0x000010 }));
    // Rows 0 and 2 get the same bar colour. Row 1 between them is not checked here, as it has
    // colours from its reply.
    EXPECT_EQ(m_view.CellColours(m_view.Model().index(2, 1), false), (DspCellColours { true, 0xFFFFFF, 0x000010 }));
    EXPECT_EQ(m_view.CellColours(m_view.Model().index(2, 2), false).back, 0xFFFFFF);
    const DspCellColours selected = m_view.CellColours(coloured, true);
    const QColor highlight = m_view.palette().color(QPalette::Highlight);
    // Colours are numbers with red in the lowest byte, unlike QRgb, which has blue there: red 1,
    // green 2, blue 3 is 1 + 512 + 196608 = 197121.
    EXPECT_EQ(selected.back, highlight.red() + 256 * highlight.green() + 65536 * highlight.blue());
}

TEST_F(CDspGridViewTest, OnlyLinePlotterCellsHaveTooltips)
{
    EXPECT_TRUE(m_view.CellToolTip(m_view.Model().index(0, 2)).isEmpty());
    m_format.GetColumn(2).SetCellControl(kCellControlLinePlotter);
    EXPECT_EQ(m_view.CellToolTip(m_view.Model().index(0, 2)), QStringLiteral("Size = 20"));
    EXPECT_TRUE(m_view.CellToolTip(QModelIndex()).isEmpty());
}

// The tip shown over a cell, read as its tip label reads it: a text Qt takes
// for rich text is rendered as HTML.
QString ShownTip(QWidget* viewport, const QPoint& at)
{
    QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &help);
    const QString tip = QToolTip::text();
    QToolTip::hideText();
    QTextDocument shown;
    // The same test Qt's tip label uses in its automatic text format, so the result is what a user
    // would read and not the markup behind it.
    if (Qt::mightBeRichText(tip))
        shown.setHtml(tip);
    else
        shown.setPlainText(tip);
    return shown.toPlainText();
}

TEST_F(CDspGridViewTest, LinePlotterTipsShowTheRepliesTextAsWritten)
{
    m_format.GetColumn(2).SetCellControl(kCellControlLinePlotter);
    // Left as they are, the first two would lose their tags in the tip. The third already holds an
    // entity, which must stay written as &amp; and not turn into a lone &.
    const QStringList values { QStringLiteral("<b>5</b> of 6"), QStringLiteral("<img src=\"file:///etc/hosts\">"),
        QStringLiteral("1 &amp; 2 < 3") };
    for (const QString& value : values) {
        Feed({ QStringLiteral("NA : d"), QStringLiteral("SZ : ") + value, QStringLiteral("@") });
        m_view.RefreshGrid();
        QApplication::processEvents();
        const QModelIndex name
            = m_view.Model().match(m_view.Model().index(0, 1), Qt::DisplayRole, QStringLiteral("d")).value(0);
        ASSERT_TRUE(name.isValid());
        const QModelIndex cell = name.siblingAtColumn(2);
        ASSERT_EQ(cell.data().toString(), value);
        EXPECT_EQ(ShownTip(m_view.viewport(), m_view.visualRect(cell).center()).toStdString(),
            (QStringLiteral("Size = ") + value).toStdString());
    }
}

TEST_F(CDspGridViewTest, TextThatDoesNotFitEndsInDots)
{
    const QFontMetrics metrics(m_view.font());
    const QString text = QStringLiteral("A rather long cell text for a narrow column");
    EXPECT_EQ(DspCellDelegate::FitText(metrics, text, 10'000), text);
    const int width = metrics.horizontalAdvance(QStringLiteral("A rather l..."));
    const QString cut = DspCellDelegate::FitText(metrics, text, width);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("..."))) << cut.toStdString();
    EXPECT_LE(metrics.horizontalAdvance(cut), width);
    // Not even the dots fit into one pixel, yet they are returned whole, so the result can be
    // wider than asked for.
    EXPECT_EQ(DspCellDelegate::FitText(metrics, text, 1), QStringLiteral("..."));
}

// The cut that makes a cell text fit, on screen and on the printed page,
// leaves a character beyond the basic plane out whole: at no width does it
// keep half of a surrogate pair before the dots.
TEST_F(CDspGridViewTest, TextCutToFitKeepsEveryCharacterWhole)
{
    const QFontMetrics metrics(m_view.font());
    const QString text
        = QString::fromUcs4(U"Caf\u00e9 \U0001F600\U0001F600\U0001F600 \u65e5\u672c \U0001D11E\U0001D11E");
    for (int width = 1; width <= metrics.horizontalAdvance(text); ++width) {
        const QString cut = DspCellDelegate::FitText(metrics, text, width);
        ASSERT_TRUE(cut.isValidUtf16()) << "width " << width << ": " << cut.toStdString();
        // A text that fits comes back without dots; otherwise the last three characters are the
        // dots and the rest must be the beginning of the text.
        ASSERT_TRUE(cut == text || text.startsWith(cut.chopped(3))) << cut.toStdString();
    }
}

TEST_F(CDspGridViewTest, ABurstShowsAsOneRepaintAfterItsLastReply)
{
    m_view.setWindowTitle(QStringLiteral("Disks"));
    QSignalSpy inserted(&m_view.Model(), &QAbstractItemModel::rowsInserted);
    const QTimer* timer = m_view.findChild<QTimer*>(QStringLiteral("1002"));
    ASSERT_NE(timer, nullptr);
    // No events run inside this loop, so the timer cannot fire between the replies. Each reply
    // replaces the one before it, which leaves f alone and makes 3 + 1 = 4 rows at the end.
    for (const char* name : { "d", "e", "f" }) {
        Feed(Lines({ "NA : ", "@" })
                 .replaceInStrings(QStringLiteral("NA : "), QStringLiteral("NA : ") + QLatin1String(name)));
        m_view.ScheduleRepaint();
    }
    EXPECT_EQ(m_view.Model().rowCount(), 3) << "nothing shows before the timer runs out";
    EXPECT_TRUE(m_view.IsRepaintPending());
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_view.IsRepaintPending(); }, 2000));
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(m_view.Model().rowCount(), 4);
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(m_view.windowTitle(), QStringLiteral("Disks"));
}

TEST_F(CDspGridViewTest, TheRepaintWaitsWhileTheUserIsActive)
{
    m_view.setWindowTitle(QStringLiteral("Disks"));
    m_userActive = true;
    Feed(Lines({ "NA : d", "@", "NA : e", "@" }));
    m_view.ScheduleRepaint();
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_view.windowTitle().endsWith(QStringLiteral(" *")); }, 2000));
    // Longer than three of the 30 ms delays, so the timer has had time to come round again. The
    // mark must still stand once, and the rows must still be held back.
    QTest::qWait(100);
    EXPECT_EQ(m_view.windowTitle(), QStringLiteral("Disks *"));
    EXPECT_EQ(m_view.Model().rowCount(), 3);
    EXPECT_TRUE(m_view.IsRepaintPending());
    // No new call to ScheduleRepaint: the waiting repaint finds the user idle by itself, shows the
    // two rows and takes the mark off the title.
    m_userActive = false;
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_view.IsRepaintPending(); }, 2000));
    EXPECT_EQ(m_view.Model().rowCount(), 5);
    EXPECT_EQ(m_view.windowTitle(), QStringLiteral("Disks"));
}

} // namespace cdsp_grid_view_test
} // namespace tw::display
