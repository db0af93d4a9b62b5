// The grid "Appearance" dialog offscreen: the enabling rules, Reset, the
// preview and the values read back.

#include "console/ui/grid/tests/GridFixture.h"

#include "console/ui/grid/CGridAppearanceDlg.h"
#include "console/ui/tests/AccessibleAudit.h"
#include "console/ui/tests/FocusAudit.h"
#include "console/ui/tests/MnemonicAudit.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstdint>
#include <limits>

namespace tw::grid::test {
namespace grid_appearance_dlg_test {

class GridAppearanceDlgTest : public ::testing::Test, public GridFixture {
protected:
    // A look that differs from the defaults wherever the Reset test compares them, except for the
    // switch, which Reset must keep. A field that Reset forgot would therefore show.
    GridAppearance Custom() const
    {
        GridAppearance values;
        values.custom = true;
        values.bands = true;
        values.gridLines = true;
        values.background = 0x0000FF;
        values.rowsPerBand = 6;
        values.extraHeight = 2;
        values.font.SetFaceName(QStringLiteral("Courier New"));
        return values;
    }
    // A click on the button's indicator, which a stretched button's centre may miss.
    static void Click(QAbstractButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    // Controls carry their number as object name. A wrong number or a wrong type gives null, so T
    // has to match the real class of the control.
    template <typename T> static T* Control(CGridAppearanceDlg& dialog, int id)
    {
        return dialog.findChild<T*>(QString::number(id));
    }
};

TEST_F(GridAppearanceDlgTest, CustomSwitchAndSolidBackgroundDisableTheirControls)
{
    CGridAppearanceDlg dialog(nullptr, Custom(), services);
    dialog.show();
    auto* six = Control<QRadioButton>(dialog, CGridAppearanceDlg::IDC_ROWS_PER_BAR6);
    EXPECT_TRUE(six->isChecked());
    EXPECT_TRUE(six->isEnabled());
    // A solid background has no bands, so their number loses its meaning and its button is
    // disabled; going back to bars enables it again.
    Click(Control<QRadioButton>(dialog, CGridAppearanceDlg::IDC_SOLID));
    EXPECT_FALSE(six->isEnabled());
    Click(Control<QRadioButton>(dialog, CGridAppearanceDlg::IDC_ALT_BARS));
    EXPECT_TRUE(six->isEnabled());

    // The switch was on, so this click turns the custom look off.
    Click(Control<QCheckBox>(dialog, CGridAppearanceDlg::IDC_CUSTOM));
    for (QWidget* control : dialog.findChildren<QWidget*>()) {
        // toInt() gives 0 for a name that is not a number, which sorts out Qt's inner helper
        // widgets. The preview and what it contains are left out as well, since it goes on showing
        // the look.
        const int id = control->objectName().toInt();
        const bool always = id == CGridAppearanceDlg::IDC_CUSTOM || id == 1 || id == 2;
        if (id == 0 || always || control == &dialog.Preview() || dialog.Preview().isAncestorOf(control))
            continue;
        EXPECT_FALSE(control->isEnabled()) << id;
    }
    // The stored choice is 6 rows a band; the 1 comes from the standard look, which the preview
    // uses while the switch is off.
    EXPECT_EQ(dialog.Preview().Model().RowsPerBand(), 1U) << "the preview shows the standard look";
}

// Both audits return what they find as text, so an empty string means no finding beyond those
// listed in the call. A changed caption or Tab order may need its entry in these lists changed
// too.
TEST_F(GridAppearanceDlgTest, TheKeyboardRunsThroughTheCustomLookAsItReads)
{
    CGridAppearanceDlg dialog(nullptr, Custom(), services);
    ASSERT_TRUE(ui::test::OpenForKeyboard(dialog));
    EXPECT_EQ(dialog.focusWidget(), Control<QCheckBox>(dialog, CGridAppearanceDlg::IDC_CUSTOM));
    // The preview stands beside the whole column, its buttons included.
    EXPECT_EQ(ui::test::FocusFaults(dialog, { QStringLiteral("Tab: 1200 -> &Reset goes back") }), "");
    // The dialog's texts share Alt+B and Alt+S.
    EXPECT_EQ(ui::test::MnemonicFaults(dialog,
                  { QStringLiteral("Fill &background"), QStringLiteral("&Background"), QStringLiteral("&Select"),
                      QStringLiteral("&Solid") }),
        "");
}

// The preview's columns show no headings; a screen reader reads each by the
// column its cells name, and the preview by the dialog's caption.
TEST_F(GridAppearanceDlgTest, ThePreviewAndItsColumnsAreNamedForScreenReaders)
{
    CGridAppearanceDlg dialog(nullptr, Custom(), services);
    dialog.show();
    // The audit covers the whole dialog; the checks that follow pin down the exact names of the
    // preview and its columns.
    EXPECT_EQ(ui::test::AccessibleFaults(dialog), "");
    EXPECT_EQ(dialog.Preview().accessibleName(), QStringLiteral("Appearance"));
    const QAbstractItemModel& model = dialog.Preview().Model();
    const char* const columns[] = { "Col A", "Col B" };
    for (int column = 0; column < 2; ++column) {
        EXPECT_EQ(model.headerData(column, Qt::Horizontal, Qt::AccessibleTextRole).toString(),
            QString::fromLatin1(columns[column]));
        EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(), QString()) << "the heading still shows no text";
    }
}

TEST_F(GridAppearanceDlgTest, RowsPerBandSixInAndOutAndThePreviewFollows)
{
    CGridAppearanceDlg dialog(nullptr, Custom(), services);
    dialog.show();
    EXPECT_EQ(dialog.Preview().GetRowCount(), 20);
    // The sample texts name their own row and column, so a cell in the wrong place would be
    // noticed.
    EXPECT_EQ(dialog.Preview().GetValue(3, 2), QStringLiteral("Row 3, Col B"));
    EXPECT_EQ(dialog.Preview().Model().RowsPerBand(), 6U);
    // The numbers of these buttons follow one another, so the first one plus 2 is the button for 3
    // rows. The preview must change with the click, before OK is pressed.
    Click(Control<QRadioButton>(dialog, CGridAppearanceDlg::IDC_ROWS_PER_BAR1 + 2));
    EXPECT_EQ(dialog.Preview().Model().RowsPerBand(), 3U);
    Click(Control<QRadioButton>(dialog, CGridAppearanceDlg::IDC_ROWS_PER_BAR6));
    // Six is chosen again first, so the value read back after closing equals the one passed in,
    // along with the extra height that nobody touched.
    dialog.accept();
    EXPECT_EQ(dialog.Values().rowsPerBand, 6U);
    EXPECT_EQ(dialog.Values().extraHeight, 2);
}

TEST_F(GridAppearanceDlgTest, ResetLoadsTheDefaultsButKeepsTheSwitch)
{
    CGridAppearanceDlg dialog(nullptr, Custom(), services);
    dialog.show();
    // Reset is a push button, which takes a click anywhere on its face, so the centre will do
    // here.
    QTest::mouseClick(Control<QPushButton>(dialog, CGridAppearanceDlg::IDC_RESET), Qt::LeftButton);
    const GridAppearance values = dialog.Values();
    // Were the switch reset too, the defaults just loaded would be disabled at once and the
    // preview would fall back to the standard look.
    EXPECT_TRUE(values.custom);
    EXPECT_EQ(values.font.lfFaceName, QStringLiteral("Arial"));
    EXPECT_EQ(values.font.lfHeight, 13);
    // These are the dialog's own defaults, with 2 rows a band, and not GridAppearance::Standard(),
    // which has 1.
    EXPECT_EQ(values.rowsPerBand, 2U);
    EXPECT_EQ(values.extraHeight, 4);
    EXPECT_EQ(values.background, 0x00F0C0C0U);
    EXPECT_FALSE(values.gridLines);
    // The values, the edit field and the preview are checked separately, because Reset has to
    // bring all three up to date.
    EXPECT_EQ(Control<QLineEdit>(dialog, CGridAppearanceDlg::IDC_EXTRA_HEIGHT)->text(), QStringLiteral("4"));
    EXPECT_EQ(dialog.Preview().Model().RowsPerBand(), 2U);
    EXPECT_FALSE(dialog.Preview().showGrid());
}

TEST_F(GridAppearanceDlgTest, ValuesOutsideTheRangesAreClamped)
{
    GridAppearance wild = Custom();
    // One value lies below its range and one above. Both must be inside it as soon as the dialog
    // is shown, without any input from the user.
    wild.rowsPerBand = 0;
    wild.extraHeight = 25;
    CGridAppearanceDlg dialog(nullptr, wild, services);
    dialog.show();
    EXPECT_GE(dialog.Values().rowsPerBand, 1U);
    EXPECT_LE(dialog.Values().rowsPerBand, 6U);
    EXPECT_LE(dialog.Values().extraHeight, 9);
}

// An extra height past the range shows as the highest one, which the grid
// draws; OK after another change keeps it rather than its first digit.
TEST_F(GridAppearanceDlgTest, AnExtraHeightPastTheRangeShowsAndStaysClamped)
{
    GridAppearance wild = Custom();
    wild.extraHeight = 25;
    CGridAppearanceDlg dialog(nullptr, wild, services);
    dialog.show();
    EXPECT_EQ(Control<QLineEdit>(dialog, CGridAppearanceDlg::IDC_EXTRA_HEIGHT)->text(), QStringLiteral("9"));
    // The change has nothing to do with the height: it turns off the grid lines that Custom()
    // turned on, so that OK has something new to store while the height is read back from its
    // field.
    Click(Control<QCheckBox>(dialog, CGridAppearanceDlg::IDC_GRID_LINES));
    QTest::mouseClick(Control<QPushButton>(dialog, CGridAppearanceDlg::IDOK), Qt::LeftButton);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Values().extraHeight, 9);
    EXPECT_FALSE(dialog.Values().gridLines);
}

// A stored height past any screen, as a damaged or hand-edited definition
// holds, gives the preview and the font dialog a font of 1 to 144 pixels,
// and the font taken there unchanged is stored as that height.
TEST_F(GridAppearanceDlgTest, AStoredFontHeightAtItsExtremesGivesAFontOfSaneSize)
{
    // The smallest 32-bit integer has no positive counterpart in 32 bits, so taking its absolute
    // value directly would overflow; the row after it is the nearest value that can be negated.
    // The rows with 145, -144, 1 and -1 stand at the limits of the range.
    const struct {
        std::int32_t stored;
        int pixels;
    } cases[] = {
        { std::numeric_limits<std::int32_t>::min(), 144 },
        { std::numeric_limits<std::int32_t>::min() + 1, 144 },
        { std::numeric_limits<std::int32_t>::max(), 144 },
        { -100000, 144 },
        { 145, 144 },
        { -144, 144 },
        { -20, 20 },
        { 13, 13 },
        { 1, 1 },
        { -1, 1 },
    };
    for (const auto& row : cases) {
        GridAppearance stored = Custom();
        stored.font.lfHeight = row.stored;
        CGridAppearanceDlg dialog(nullptr, stored, services);
        dialog.show();
        const GridTableModel& preview = dialog.Preview().Model();
        // The size is read from the font the model really hands out for a cell, not from the
        // stored height.
        EXPECT_EQ(preview.CellFont(preview.CellStyle(1, 1)).pixelSize(), row.pixels) << row.stored;
        // The handler has to be set before the click, because the click opens the font dialog. It
        // accepts without a change, so only the conversion to a font and back is at work.
        ui::test::OnNextModal<QFontDialog>([](QFontDialog& fonts) { fonts.accept(); });
        QTest::mouseClick(Control<QPushButton>(dialog, CGridAppearanceDlg::IDC_SELECT_FONT), Qt::LeftButton);
        // A height taken from the font dialog is stored as a negative number whatever its sign was
        // before: 13 comes back as -13, and 145 is first cut to 144 and comes back as -144.
        EXPECT_EQ(dialog.Values().font.lfHeight, -row.pixels) << row.stored;
    }
}

} // namespace grid_appearance_dlg_test
} // namespace tw::grid::test
