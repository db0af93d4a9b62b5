// A display grid's appearance, sizing and geometry offscreen: the columns fit
// the first 500 rows, picture cells size rows only, a definition's own
// appearance wins over the preferences and the preferences switched off
// give the built-in look, a zoomed pixel font takes the nearest size, the
// widths fit the window, the users' border drags, and the window geometry
// kept per display kind.

#include "console/display/CSavedDisplay.h"
#include "console/display/DspBaseFormat.h"
#include "console/display/DspGenericFormat.h"
#include "console/display/DspGridSizing.h"
#include "console/display/IconNameTable.h"
#include "console/display/tests/DisplayTestData.h"
#include "console/display/ui/CDspDocTemplate.h"
#include "console/display/ui/CDspFrame.h"
#include "console/display/ui/CDspGridView.h"
#include "console/display/ui/CDspStatusBar.h"
#include "console/display/ui/tests/DisplayWindowFixture.h"
#include "console/settings/CPrefs.h"

#include <QApplication>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>

namespace tw::display {
namespace display_appearance_test {

using customdisplay::CCusDspDef;

// Checks how a display grid arrives at its look and its measures, with each test opening its own
// definitions and reading the outcome back from the Qt widgets. Rows go in through Feed() as raw
// lines, a column code with its text for each cell and "@" to end the row, so the tests start no
// agent. Text widths and row heights are compared with the metrics of the view's own font, which
// keeps those checks independent of the fonts installed. An open view takes up changed preferences
// when OnAppearance() is called, whereas a stored tree width has to be in place before its window
// opens.
class DisplayAppearanceTest : public test::DisplayWindowFixture {
protected:
    // The grid puts a column of its own in front of these two, so "Name" is column 1 and "Picture"
    // column 2 in the tests.
    static CCusDspDef Definition(const QString& title)
    {
        CCusDspDef made = test::MakeDefinition({ { "NA", "Name" }, { "PI", "Picture" } });
        made.SetTitle(title);
        made.SetPreScript({ QStringLiteral("# {{NO_AGENT_SCRIPTS") });
        return made;
    }
    // The stored colours have red in the lowest byte, while QRgb has blue there. 0x654321 is
    // therefore red 0x21, green 0x43 and blue 0x65, and comes out as 0xFF214365; qRgb() sets the
    // opaque alpha that QColor::rgb() gives as well.
    static QRgb Rgb(std::int32_t colour) { return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }
};

TEST_F(DisplayAppearanceTest, ColumnsFitTheFirst500RowsAndPicturesSizeRowsOnly)
{
    CDspFrame* frame = Open(Definition(QStringLiteral("Wide")));
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    const QString wide = QString(200, u'W');
    QStringList lines;
    // The measured rows are 0 to 499, so the one long text, in row 600, must leave the column
    // narrow.
    for (int row = 0; row < 10000; ++row)
        lines << (row == 600 ? QStringLiteral("NA : ") + wide : QStringLiteral("NA : x")) << QStringLiteral("@");
    // This row follows rows 0 to 9999 and so has index 10000, which the height check below relies
    // on.
    lines << QStringLiteral("NA : y") << QStringLiteral("PI : #BMP(12)") << QStringLiteral("@");
    Feed(view, lines, QStringLiteral("a"));
    ASSERT_EQ(view.Model().rowCount(), 10001);
    view.FitColumnWidths(-1, -1);
    const int narrow = view.columnWidth(1);
    EXPECT_LT(narrow, QFontMetrics(view.font()).horizontalAdvance(wide)) << "row 600 is past the measured rows";
    // The column is as wide as its header text plus 6 pixels.
    const int picture = view.columnWidth(2);
    EXPECT_EQ(picture, QFontMetrics(view.font()).horizontalAdvance(QStringLiteral("Picture")) + 6)
        << "the picture cell adds nothing to its column";

    // Heights, unlike widths, are fitted beyond the first 500 rows: row 10000 must make room for
    // its bitmap. That is a lower bound, as the row has a text cell too, while the text-only row 0
    // has an exact height of font, 2 pixels and the extra.
    view.FitRowHeights(-1, -1);
    const int bitmap = GetDisplayIconTable().GetBitmapSize(12).height();
    EXPECT_GE(view.rowHeight(10000), bitmap + view.GetAppearance().extraHeight);
    EXPECT_EQ(view.rowHeight(0), QFontMetrics(view.font()).height() + 2 + view.GetAppearance().extraHeight);

    // A long text among the first rows widens its column.
    Feed(view, { QStringLiteral("NA : ") + wide, QStringLiteral("@") }, QStringLiteral("a"));
    view.FitColumnWidths(-1, -1);
    EXPECT_GE(view.columnWidth(1), QFontMetrics(view.font()).horizontalAdvance(wide));
}

TEST_F(DisplayAppearanceTest, AnOwnAppearanceIgnoresThePreferencesAndPreferencesOffGiveTheDefaults)
{
    settings::CPrefs& prefs = m_services.prefs();
    // The preference differs from the definition's colour and is set before the window opens, so
    // the background tells which of the two was used.
    prefs.SetValue(settings::kListDisplayCustomBack, 0x123456);
    CCusDspDef own = Definition(QStringLiteral("Own"));
    // This flag puts the definition's own values in force; "Plain" below goes without it and takes
    // the preference colour.
    own.SetCustomAppearance(1);
    own.SetBackgroundColour(0x00FF00);
    own.SetExtraRowHeight(1);
    own.SetGridLines(1);
    CDspGridView& owned = Open(own)->GetGridView();
    EXPECT_EQ(owned.palette().color(QPalette::Base).rgb(), Rgb(0x00FF00));
    EXPECT_TRUE(owned.showGrid());
    EXPECT_EQ(owned.GetAppearance().extraHeight, 1);
    prefs.SetValue(settings::kListDisplayCustomBack, 0x654321);
    // The handler is called directly, so the view has met the new preference before its colour is
    // read again.
    owned.OnAppearance();
    EXPECT_EQ(owned.palette().color(QPalette::Base).rgb(), Rgb(0x00FF00)) << "the preferences change nothing";

    CDspGridView& plain = Open(Definition(QStringLiteral("Plain")))->GetGridView();
    EXPECT_EQ(plain.palette().color(QPalette::Base).rgb(), Rgb(0x654321));
    // The colour 0x654321 stays stored while the switch is off, so a view that ignores it is
    // following the switch. The built-in 0xF0C0C0 is red 0xC0, green 0xC0 and blue 0xF0.
    prefs.SetValue(settings::kListDisplayCustom, 0);
    plain.OnAppearance();
    EXPECT_EQ(plain.palette().color(QPalette::Base).rgb(), Rgb(0xF0C0C0));
    EXPECT_EQ(plain.GetAppearance().extraHeight, 4);
    EXPECT_EQ(plain.font().family(), QStringLiteral("Arial"));
    EXPECT_FALSE(plain.showGrid());
}

// A definition's extra row height is one digit wide where it is edited; a
// damaged or hand-edited one past that adds 0 to 9 pixels to each row, where
// INT_MAX overflowed the row's height and a negative one took from it.
TEST_F(DisplayAppearanceTest, AStoredExtraRowHeightPastItsRangeAddsZeroToNinePixels)
{
    // The cases lie on both sides of each limit: 9 is the highest value kept and 10 the first one
    // cut. 0x80000000 and 0xFFFFFFFF are INT_MIN and -1 when read as signed, so they end at 0,
    // where a plain unsigned limit would make them 9.
    const struct {
        std::uint32_t stored;
        int extra;
    } cases[] = { { 0x7FFFFFFFU, 9 }, { 0x80000000U, 0 }, { 0xFFFFFFFFU, 0 }, { 10, 9 }, { 9, 9 }, { 0, 0 } };
    for (const auto& row : cases) {
        CCusDspDef own = Definition(QStringLiteral("Extra %1").arg(row.stored));
        own.SetCustomAppearance(1);
        own.SetExtraRowHeight(row.stored);
        CDspGridView& view = Open(own)->GetGridView();
        Feed(view, test::Lines({ "NA : alpha", "@" }), QStringLiteral("a"));
        view.FitRowHeights(-1, -1);
        EXPECT_EQ(view.GetAppearance().extraHeight, row.extra) << row.stored;
        // A stored 0x7FFFFFFF thus gives a row 11 pixels higher than the font, and 0xFFFFFFFF one
        // that is 2 pixels higher.
        EXPECT_EQ(view.rowHeight(0), QFontMetrics(view.font()).height() + 2 + row.extra) << row.stored;
    }
}

TEST_F(DisplayAppearanceTest, TrackingFitsTheWindowAndTheUsersDragsWin)
{
    CDspGridView& view = Open(Definition(QStringLiteral("Fit")))->GetGridView();
    Feed(view, test::Lines({ "NA : alpha", "PI : beta", "@", "NA : gamma", "@" }), QStringLiteral("a"));
    view.SetColumnSizing(CDspGridView::kSizingFitWindow);
    view.ApplyColumnSizing();
    // Only the sum is checked, one pixel short of the viewport's width; how the columns share it
    // is left open.
    int total = 0;
    for (int column = 0; column < view.Model().columnCount(); ++column)
        total += view.columnWidth(column);
    EXPECT_EQ(total, view.viewport()->width() - 1);

    // A column border dragged by the user ends the tracking.
    view.horizontalHeader()->resizeSection(0, 77);
    // resizeSection() emits sectionResized as a mouse drag does, so it can stand in for the user.
    // With the mode back at none, applying the sizing again must leave the 77 pixels alone.
    EXPECT_EQ(view.GetColumnSizing(), CDspGridView::kSizingNone);
    view.ApplyColumnSizing();
    EXPECT_EQ(view.columnWidth(0), 77);
    // A row border dragged to 5 pixels makes every row 10 pixels high.
    view.verticalHeader()->resizeSection(0, 5);
    EXPECT_EQ(view.rowHeight(0), 10);
    EXPECT_EQ(view.rowHeight(1), 10);
}

TEST_F(DisplayAppearanceTest, GeometryIsKeptPerTitleAndSharedByBuiltInDisplaysOfOneType)
{
    // The displays start without agents, without asking.
    m_template->SetParametersDialog(
        [](CDspGridView&, const QStringList&) { return std::optional<StartParameters>(StartParameters {}); });
    // The frame sits inside an MDI subwindow, and that is what has a place in the main window, so
    // the rectangle is set there. Closing the frame is the step after which its geometry can be
    // restored. A failed ASSERT leaves only this lambda, not the whole test.
    const auto placeAndClose = [this](CDspFrame* frame, const QRect& rect) {
        auto* sub = qobject_cast<QMdiSubWindow*>(frame->parentWidget());
        ASSERT_NE(sub, nullptr);
        sub->setGeometry(rect);
        ASSERT_TRUE(frame->close());
        QApplication::processEvents();
    };
    // The three rectangles have no number in common at the same position, so one read back under
    // the wrong key cannot pass for another.
    placeAndClose(Open(Definition(QStringLiteral("One"))), QRect(10, 20, 400, 300));
    placeAndClose(Open(Definition(QStringLiteral("Two"))), QRect(30, 40, 500, 350));
    placeAndClose(m_template->OpenBuiltInDisplay(CDspGridView::kMachines), QRect(50, 60, 450, 320));

    // Kind and title are passed to RestoreGeometry() and not taken from the view, so this one
    // window can look up the geometry of all the closed ones.
    CDspGridView& view = Open(Definition(QStringLiteral("Probe")))->GetGridView();
    CSavedDisplay one;
    view.RestoreGeometry(one, CDspGridView::kCustom, QStringLiteral("One"));
    EXPECT_TRUE(one.IsOptionSet(CSavedDisplay::WindowRect));
    EXPECT_EQ(one.GetWindowRect(), QRect(10, 20, 400, 300));
    CSavedDisplay two;
    view.RestoreGeometry(two, CDspGridView::kCustom, QStringLiteral("Two"));
    EXPECT_EQ(two.GetWindowRect(), QRect(30, 40, 500, 350));
    CSavedDisplay machines;
    view.RestoreGeometry(machines, CDspGridView::kMachines, QStringLiteral("any title"));
    EXPECT_EQ(machines.GetWindowRect(), QRect(50, 60, 450, 320)) << "one geometry for every Machines display";
    CSavedDisplay none;
    view.RestoreGeometry(none, CDspGridView::kPing, QString());
    EXPECT_FALSE(none.IsOptionSet(CSavedDisplay::WindowRect)) << "nothing stored: nothing restored";

    // "One" was restored from the same store a moment ago, so only the preference can account for
    // its absence now.
    m_services.prefs().SetValue(settings::kListDisplayCustomGeometry, 0);
    CSavedDisplay off;
    view.RestoreGeometry(off, CDspGridView::kCustom, QStringLiteral("One"));
    EXPECT_FALSE(off.IsOptionSet(CSavedDisplay::WindowRect)) << "geometry memory off";
}

TEST_F(DisplayAppearanceTest, AStoredTreeWidthWiderThanTheWindowLeavesTheListItsRoom)
{
    CCusDspDef explorer = Definition(QStringLiteral("Tree"));
    // The new pre-script repeats the line that Definition() had set and puts the layout mark
    // before it; the mark is what gives the frame its tree.
    explorer.SetPreScript({ QStringLiteral("# {{LAYOUT=EXPLORER"), QStringLiteral("# {{NO_AGENT_SCRIPTS") });
    // The key is made from kind and title, so it has to match the definition opened next, and the
    // width must be stored before that window reads it.
    m_services.settingsStore().LocalHandle().SetInt(TreeGeometryKey(CDspGridView::kCustom, explorer.GetTitle()), 5000);
    CDspFrame* frame = Open(explorer);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetTreeView(), nullptr);
    // Lets the pending layout work run, so that the widths read below are the ones the panes end
    // up with.
    QApplication::processEvents();
    // The list keeps the tree's default width, or half the room when there is less.
    const int tree = frame->GetTreeView()->width();
    const int list = frame->GetGridView().width();
    EXPECT_GT(tree, 0);
    // The limit is worked out from the widths found: if the panes share 300 pixels, the list must
    // have 150, or the default tree width if that is less.
    EXPECT_GE(list, std::min(CDspFrame::kTreePaneWidth, (tree + list) / 2)) << tree << " + " << list;
}

TEST_F(DisplayAppearanceTest, TheStatusBarKnowsWhetherItsDisplayIsActive)
{
    CDspFrame* first = Open(Definition(QStringLiteral("First")));
    CDspFrame* second = Open(Definition(QStringLiteral("Second")));
    auto* firstSub = qobject_cast<QMdiSubWindow*>(first->parentWidget());
    auto* secondSub = qobject_cast<QMdiSubWindow*>(second->parentWidget());
    ASSERT_TRUE(firstSub && secondSub);
    // The active window is set explicitly, so the test does not depend on which one opening left
    // in front. Switching back afterwards shows that the bar losing the activity is updated as
    // well as the one gaining it.
    firstSub->mdiArea()->setActiveSubWindow(firstSub);
    EXPECT_TRUE(first->GetStatusBar().IsActive());
    EXPECT_FALSE(second->GetStatusBar().IsActive());
    secondSub->mdiArea()->setActiveSubWindow(secondSub);
    EXPECT_FALSE(first->GetStatusBar().IsActive());
    EXPECT_TRUE(second->GetStatusBar().IsActive());
}

TEST_F(DisplayAppearanceTest, ThePrintDialogOffersTheSelection)
{
    CDspGridView& view = Open(Definition(QStringLiteral("Print")))->GetGridView();
    Feed(view, test::Lines({ "NA : alpha", "@", "NA : beta", "@" }), QStringLiteral("a"));
    QPrinter printer;
    QPrintDialog unselected(&printer);
    view.PreparePrintDialog(unselected);
    EXPECT_FALSE(unselected.testOption(QAbstractPrintDialog::PrintSelection));
    EXPECT_EQ(unselected.maxPage(), 65535);
    view.selectRow(1);
    // A fresh dialog keeps the first one's options out of the check. With a row selected, the
    // selection is not just offered but already chosen as the print range.
    QPrintDialog selected(&printer);
    view.PreparePrintDialog(selected);
    EXPECT_TRUE(selected.testOption(QAbstractPrintDialog::PrintSelection));
    EXPECT_EQ(selected.printRange(), QAbstractPrintDialog::Selection);
}

// A font of the appearance is set in pixels; a zoom step scales it to the
// nearest pixel, as one set in points scales exactly.
TEST_F(DisplayAppearanceTest, AZoomedPixelFontTakesTheNearestPixelSize)
{
    CCusDspDef own = Definition(QStringLiteral("Zoomed"));
    own.SetCustomAppearance(1);
    LOGFONT font = settings::CPrefs::DefaultGridFont();
    // A negative lfHeight means the height of the characters rather than of the cell, so -13
    // becomes a pixel size of 13.
    font.lfHeight = -13;
    own.SetFont(font);
    CDspGridView& view = Open(own)->GetGridView();
    ASSERT_EQ(view.font().pixelSize(), 13);
    // Each size is 13 times the zoom, rounded: 60 % gives 7.8 and so 8, 67 % gives 8.71 and so 9,
    // and 250 % gives 32.5 and so 33. Cutting the fraction off would give 7, 8 and 32.
    const struct {
        int zoom;
        int pixels;
    } cases[] = { { 60, 8 }, { 67, 9 }, { 85, 11 }, { 100, 13 }, { 120, 16 }, { 145, 19 }, { 170, 22 }, { 250, 33 } };
    for (const auto& row : cases) {
        // The same view goes through all the steps, so each zoom must start from the original 13
        // pixels: 67 % of the 8 pixels left by the step before would be 5, not 9.
        view.SetZoom(row.zoom);
        EXPECT_EQ(view.font().pixelSize(), row.pixels) << row.zoom << " %";
    }
}

} // namespace display_appearance_test
} // namespace tw::display
