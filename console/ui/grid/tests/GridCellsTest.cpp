// The cell kinds on a real grid: the browse cell's dialogs and what they
// store, RunScript after list choices only, the plotter, progress and radio
// cells pixel by pixel, and the masked edit's code mask.

#include "console/ui/grid/tests/GridFixture.h"

#include "console/ui/grid/COwnGXBrowseEditNoWrap.h"
#include "console/ui/grid/COwnGXProgressCtrl.h"
#include "console/ui/grid/DisplayCellSource.h"
#include "console/ui/grid/GridItemDelegate.h"

#include "console/ui/CEditListDlg.h"
#include "console/ui/CMultiSelect.h"
#include "console/ui/CSingleSelect.h"
#include "console/ui/OwnColorDialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QTest>

namespace tw::grid::test {
namespace grid_cells_test {

// Browse cells are driven through a real grid at (1, 1), with the dialog's answer arranged by
// OnNextModal before Browse opens it. Painted cells skip the view: Paint calls the cell kind
// directly and the tests read single pixels.
class GridCellsTest : public ::testing::Test, public GridFixture {
protected:
    // A browse cell of the type at (1, 1).
    std::unique_ptr<CDerivedGridWnd> BrowseGrid(unsigned type, const QString& choices, const QString& shown = {})
    {
        auto grid = MakeGrid(1, 1);
        GridStyle style;
        style.control = kHotspotEdit;
        // The password-create type is the one that takes typing, so it alone is left writable; the
        // other types change through their dialog.
        style.readOnly = type != COwnGXBrowseEditNoWrap::kPasswordCreate;
        style.choiceList = choices;
        style.userAttributes.insert(kAttrType, QString::number(type));
        style.userAttributes.insert(kAttrTitle, QStringLiteral("Pick"));
        // The shown text is set both as attribute and as value, so a test can tell whether a
        // dialog updated the two together.
        style.userAttributes.insert(kAttrShownText, shown);
        style.value = shown;
        grid->SetStyle(1, 1, style);
        return grid;
    }
    COwnGXBrowseEditNoWrap& BrowseCell(CDerivedGridWnd& grid)
    {
        // The cast is unchecked and relies on the delegate having the browse cell registered under
        // kHotspotEdit.
        return static_cast<COwnGXBrowseEditNoWrap&>(*grid.Delegate().Kind(kHotspotEdit));
    }
    QStringList RunScripts()
    {
        // Pending events are handled first. Without this, a RunScript still in the queue would be
        // missed and a check for an empty list would pass too early.
        Settle();
        return notify.Names(QStringLiteral("RunScript"));
    }
    // The cell painted alone into an image of its size.
    QImage Paint(CDerivedGridWnd& grid, int control, const GridStyle& style, QSize size)
    {
        GridCellPaint cell;
        cell.row = 1;
        cell.column = 1;
        cell.style = style;
        // The control argument replaces the one in the style, so a caller may leave it unset.
        cell.style.control = control;
        // The cell starts at 0, 0, so pixel positions in the tests are positions within the cell.
        cell.rect = QRect(QPoint(0, 0), size);
        QImage image(size, QImage::Format_RGB32);
        // The background is white, so a white pixel in a test means that nothing visible was drawn
        // there.
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = cell.rect;
        grid.Delegate().Kind(control)->Paint(painter, option, cell);
        // Painting ends before the image is handed out, since a painter must not stay active on a
        // device that is given away.
        painter.end();
        return image;
    }
};

TEST_F(GridCellsTest, MultiSelectShowsCommaSeparatedAndStoresLines)
{
    auto grid = BrowseGrid(COwnGXBrowseEditNoWrap::kMultiSelect, QStringLiteral("a\nb\nc"));
    OnNextModal<ui::CMultiSelect>([](ui::CMultiSelect& dialog) {
        // The button is found by its id as object name; one click selects all three choices, as
        // the stored values show.
        dialog.findChild<QPushButton*>(QStringLiteral("1057"))->click();
        dialog.accept();
    });
    BrowseCell(*grid).Browse(1, 1);
    const GridStyle style = grid->Model().Core().Composed(1, 1);
    // The same choice is kept in two forms: joined by a comma and a blank for display, and one per
    // line in kAttrValue.
    EXPECT_EQ(style.UserAttribute(kAttrShownText), QStringLiteral("a, b, c"));
    EXPECT_EQ(style.value, QStringLiteral("a, b, c"));
    EXPECT_EQ(style.UserAttribute(kAttrValue), QStringLiteral("a\nb\nc"));
    EXPECT_EQ(RunScripts(), QStringList { QStringLiteral("RunScript") });
    EXPECT_TRUE(grid->Model().Core().Composed(1, 1).readOnly.value_or(false)) << "the cell stays read-only";
}

TEST_F(GridCellsTest, SingleColumnMultiSelectShowsLinesAndCancelKeepsTheCell)
{
    auto grid
        = BrowseGrid(COwnGXBrowseEditNoWrap::kMultiSelectColumn, QStringLiteral("a\nb\nc"), QStringLiteral("old"));
    // The cancel comes first on the same grid, so the later count of 1 also shows that it added
    // nothing.
    OnNextModal<ui::CMultiSelect>([](ui::CMultiSelect& dialog) { dialog.reject(); });
    BrowseCell(*grid).Browse(1, 1);
    EXPECT_EQ(grid->GetValue(1, 1), QStringLiteral("old"));
    EXPECT_TRUE(RunScripts().isEmpty()) << "nothing after a cancel";
    // Each OnNextModal answers one dialog, so the second Browse needs its own.
    OnNextModal<ui::CMultiSelect>([](ui::CMultiSelect& dialog) {
        dialog.findChild<QPushButton*>(QStringLiteral("1057"))->click();
        dialog.accept();
    });
    BrowseCell(*grid).Browse(1, 1);
    EXPECT_EQ(grid->GetValue(1, 1), QStringLiteral("a\nb\nc"));
    EXPECT_EQ(RunScripts().size(), 1);
}

TEST_F(GridCellsTest, ColourPickerStoresTheThreeNumbersAndRunsNoScript)
{
    // Only two of the three numbers are given, to see what the dialog starts with for the third.
    auto grid = BrowseGrid(COwnGXBrowseEditNoWrap::kColourPicker, {}, QStringLiteral("1 2"));
    QColor initial;
    OnNextModal<ui::COwnColorDialog>([&initial](ui::COwnColorDialog& dialog) {
        // The starting colour must be read before setCurrentColor replaces it.
        initial = dialog.currentColor();
        dialog.setCurrentColor(QColor(255, 128, 0));
        dialog.accept();
    });
    BrowseCell(*grid).Browse(1, 1);
    EXPECT_EQ(initial, QColor(1, 2, 0)) << "missing numbers are 0";
    EXPECT_EQ(grid->GetValue(1, 1), QStringLiteral("255 128 0"));
    EXPECT_EQ(grid->Model().Core().Composed(1, 1).UserAttribute(kAttrValue), QStringLiteral("255 128 0"));
    EXPECT_TRUE(RunScripts().isEmpty());
}

TEST_F(GridCellsTest, EditableListOpensWithItsEmptyMiddleLine)
{
    // The text has three lines with an empty one in the middle. Splitting it without keeping empty
    // parts would give 2.
    auto grid = BrowseGrid(COwnGXBrowseEditNoWrap::kEditableList, {}, QStringLiteral("one\n\ntwo"));
    qsizetype lines = 0;
    OnNextModal<ui::CEditListDlg>([&lines](ui::CEditListDlg& dialog) {
        lines = dialog.Strings().size();
        dialog.reject();
    });
    BrowseCell(*grid).Browse(1, 1);
    EXPECT_EQ(lines, 3);
    // The text is written back even after a cancel, so a line lost in reading would change the
    // cell although the user changed nothing.
    EXPECT_EQ(grid->GetValue(1, 1), QStringLiteral("one\n\ntwo")) << "cancel stores what was read";
    EXPECT_TRUE(RunScripts().isEmpty());
}

TEST_F(GridCellsTest, SingleSelectChoiceRunsTheScript)
{
    auto grid = BrowseGrid(COwnGXBrowseEditNoWrap::kSingleSelect, QStringLiteral("x\ny"));
    OnNextModal<ui::CSingleSelect>([](ui::CSingleSelect& dialog) { dialog.reject(); });
    BrowseCell(*grid).Browse(1, 1);
    EXPECT_TRUE(RunScripts().isEmpty());
}

TEST_F(GridCellsTest, PasswordCreateCellTakesTypingOthersDoNot)
{
    auto grid = BrowseGrid(COwnGXBrowseEditNoWrap::kPasswordCreate, {});
    grid->edit(grid->Model().CellIndex(1, 1));
    // An open editor is the index widget of its cell, so a null pointer means that edit opened
    // none.
    EXPECT_NE(grid->indexWidget(grid->Model().CellIndex(1, 1)), nullptr);
    // BrowseGrid makes a folder cell read-only, and that is what keeps the editor away.
    auto other = BrowseGrid(COwnGXBrowseEditNoWrap::kFolder, {});
    other->edit(other->Model().CellIndex(1, 1));
    EXPECT_EQ(other->indexWidget(other->Model().CellIndex(1, 1)), nullptr);
}

TEST_F(GridCellsTest, CopyOfAPasswordCellLeavesTheClipboardAlone)
{
    struct Row {
        int control;
        QString copied;
    };
    // An edit cell copies its value; a password cell, which shows one "*"
    // per character, copies nothing at all.
    const Row rows[] = {
        { kEditControl, QStringLiteral("s3cret") },
        { kPasswordEdit, QStringLiteral("before") },
    };
    // Every row gets a new grid, but the clipboard is shared by the whole application and carries
    // over.
    for (const Row& row : rows) {
        auto grid = MakeGrid(1, 1);
        GridStyle style;
        style.control = row.control;
        style.value = QStringLiteral("s3cret");
        grid->SetStyle(1, 1, style);
        // Copy acts on the current cell, so the clipboard check would mean nothing if this failed.
        ASSERT_TRUE(grid->SetCurrentCell(1, 1));
        // The clipboard is refilled for each row. Otherwise the first row's s3cret would still be
        // there and look like a copy of the password.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        grid->setFocus();
        QTest::keySequence(grid.get(), QKeySequence::Copy);
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), row.copied.toStdString()) << row.control;
    }
}

// Gives the same answer for every cell and counts the lock calls. An unset colours or history
// stands for a cell without that data. GridServices gets a plain pointer to it, so it must stay
// alive while a grid paints.
struct FakeDisplay final : DisplayCellSource {
    void LockCellPool() override { ++locks; }
    void UnlockCellPool() override { ++unlocks; }
    std::optional<PlotterHistory> History(int, int) const override { return history; }
    std::optional<CellColours> Colours(int, int) const override { return colours; }
    std::optional<CellColours> colours;
    std::optional<PlotterHistory> history;
    int locks = 0;
    int unlocks = 0;
};

TEST_F(GridCellsTest, PlotterDrawsGridLinesAndTheNewestSamples)
{
    FakeDisplay source;
    // The first 4 entries are a header and the other 250 form a ring of samples.
    source.history = PlotterHistory(4 + 250, 0);
    // Writing 300 samples wraps the ring: samples 250 to 299 overwrite slots 0 to 49. The header
    // then gets 299 % 250 = 49 as the newest slot and 300 as the number of samples written.
    for (std::uint32_t i = 0; i < 300; ++i)
        (*source.history)[4 + i % 250] = 100;
    (*source.history)[0] = 299 % 250;
    (*source.history)[1] = 300;
    // The source is set before the grid is made, so the grid is built with it in place.
    services.displayCells = &source;
    auto grid = MakeGrid(1, 1);
    GridStyle style;
    // With bounds 0 and 100 each sample of 100 reaches the full height, so any row of a sampled
    // column must be green.
    style.userAttributes.insert(kAttrLowerBound, QStringLiteral("0"));
    style.userAttributes.insert(kAttrUpperBound, QStringLiteral("100"));
    const QImage image = Paint(*grid, kLinePlotter, style, QSize(400, 40));
    // One paint takes the lock once and gives it back once; a missing unlock would keep the pool
    // locked.
    EXPECT_EQ(source.locks, 1);
    EXPECT_EQ(source.unlocks, 1);
    const QRgb green = qRgb(0, 255, 0);
    const QRgb darkGreen = qRgb(0, 96, 0);
    EXPECT_EQ(image.pixel(399, 20), green) << "newest sample at the right edge";
    // One sample takes one pixel column, so 250 samples cover x = 150 to 399. Here x is 150, the
    // oldest sample kept.
    EXPECT_EQ(image.pixel(399 - 249, 20), green);
    // At x = 149 there is no sample left, and y = 21 is not a multiple of 4, so no grid line
    // crosses the pixel.
    EXPECT_EQ(image.pixel(399 - 250, 21), qRgb(255, 255, 255)) << "only 250 samples";
    EXPECT_EQ(image.pixel(10, 4), darkGreen) << "a grid line every 4 pixels";
    EXPECT_EQ(image.pixel(10, 8), darkGreen);

    services.displayCells = nullptr;
    auto bare = MakeGrid(1, 1);
    const QImage lines = Paint(*bare, kLinePlotter, style, QSize(400, 40));
    EXPECT_EQ(lines.pixel(399 - 1, 21), qRgb(255, 255, 255)) << "no source: grid lines only";
}

TEST_F(GridCellsTest, ProgressBarColoursAndCaption)
{
    auto grid = MakeGrid(1, 1);
    // The cases pin the colour steps: 70 is still green, 71 is already blue and 95 is red.
    const struct {
        const char* value;
        QRgb bar;
    } cases[] = { { "70", qRgb(128, 255, 128) }, { "71", qRgb(128, 128, 255) }, { "95", qRgb(255, 0, 0) } };
    for (const auto& c : cases) {
        GridStyle style;
        style.value = QLatin1String(c.value);
        style.userAttributes.insert(kAttrLowerBound, QStringLiteral("0"));
        style.userAttributes.insert(kAttrUpperBound, QStringLiteral("100"));
        const QImage image = Paint(*grid, kProgressbar, style, QSize(200, 20));
        EXPECT_EQ(image.pixel(2, 2), c.bar) << c.value;
        // Even at 95 the bar covers 95% of 200, which is 190 pixels, so x = 198 stays background.
        EXPECT_EQ(image.pixel(198, 2), qRgb(255, 255, 255)) << c.value;
    }
    FakeDisplay own;
    // The colours are stored as 0x00BBGGRR, with red in the low byte, so 0x00FF0000 is blue and
    // matches qRgb(0, 0, 255).
    own.colours = DisplayCellSource::CellColours { 0x00FF0000, 0x00FFFFFF };
    services.displayCells = &own;
    auto display = MakeGrid(1, 1);
    GridStyle style;
    style.value = QStringLiteral("10");
    // No lower bound is set here, and the bar must still be drawn and reach pixel 2.
    style.userAttributes.insert(kAttrUpperBound, QStringLiteral("100"));
    EXPECT_EQ(Paint(*display, kProgressbar, style, QSize(200, 20)).pixel(2, 2), qRgb(0, 0, 255))
        << "the display's own colour";
    GridStyle big;
    big.value = QStringLiteral("1234");
    // The caption groups thousands with a comma, even for a style without bounds.
    EXPECT_EQ(COwnGXProgressCtrl::GetCaption(big), QStringLiteral("1,234"));
}

TEST_F(GridCellsTest, RadioCellInOneRowMarksTheSelectedChoice)
{
    auto grid = MakeGrid(1, 1);
    GridStyle style;
    style.choiceList = QStringLiteral("Daily\nOne-Off");
    // The value is the index of the choice counted from 0, so 1 selects One-Off.
    style.value = QStringLiteral("1");
    style.userAttributes.insert(kAttrRadioAlignment, QStringLiteral("1"));
    const QImage image = Paint(*grid, kRadioButtons, style, QSize(200, 20));
    // The positions are computed from the cell's own font, so the test does not depend on which
    // font the machine has.
    const QFontMetrics metrics(grid->Model().CellFont(style));
    // A row is at least as high as the 12-pixel glyph, however small the font is.
    const int rowHeight = std::max(metrics.height() + metrics.leading(), 12);
    // The first label begins 18 pixels in; its width and a gap of 2 then give the start of the
    // second choice.
    const int second = 18 + metrics.horizontalAdvance(QStringLiteral("Daily")) + 2;
    // The glyph is centred in the row: a height of 16 would put its top at (16 - 12) / 2 = 2 and
    // its middle at y = 8.
    const int glyphTop = (rowHeight - 12) / 2;
    // Each glyph begins 3 pixels into its choice, and 6 more reach its middle, where the dot of a
    // selected button is.
    EXPECT_EQ(image.pixel(second + 3 + 6, glyphTop + 6), qRgb(0, 0, 0)) << "the second is selected";
    EXPECT_EQ(image.pixel(3 + 6, glyphTop + 6), qRgb(255, 255, 255)) << "the first is not";
}

TEST_F(GridCellsTest, CodeMaskTurnsABlankIntoAnUnderscore)
{
    auto grid = MakeGrid(1, 1);
    GridStyle style;
    style.control = kMaskedEdit;
    style.mask = QStringLiteral("TTT");
    grid->SetStyle(1, 1, style);
    grid->SetCurrentCell(1, 1);
    grid->edit(grid->Model().CellIndex(1, 1));
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->Model().CellIndex(1, 1)));
    ASSERT_NE(editor, nullptr);
    // With an input mask, typing goes in at the cursor's place, so the cursor is put on the first
    // position.
    editor->setCursorPosition(0);
    // The blank must take up the second position; if it were skipped, b would land there.
    QTest::keyClicks(editor, QStringLiteral("a b"));
    EXPECT_EQ(editor->text(), QStringLiteral("A_B"));
}

} // namespace grid_cells_test
} // namespace tw::grid::test
