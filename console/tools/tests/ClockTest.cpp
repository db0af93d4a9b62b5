/*
 * Drives two clock views, a dialog that draws digit bitmaps and a window that writes text in a
 * fitted font, from a clock that stands still until a test sets it. A test moves the clock and
 * then calls UpdateDigits or OnTimer itself, so the expected texts do not depend on real time. The
 * dialog's face is compared with the bitmaps pixel by pixel, while the window takes its colours
 * and font from a fake theme. Window tests grab the window first, because the first paint chooses
 * the font and starts the refresh timer.
 */
#include "console/tools/ui/ClockDlg.h"
#include "console/tools/ui/ClockTheme.h"
#include "console/tools/ui/ClockWnd.h"

#include "console/definitions/tests/FixedClock.h"
#include "console/ui/NumberedResources.h"
#include "console/ui/PointFonts.h"
#include "console/ui/SysColor.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace tw::tools {
namespace clock_test {

using namespace Qt::StringLiterals;
using definitions::test::FixedClock;

// The default day, 5 March 2024, is a Tuesday; the caption tests rely on that.
QDateTime at(int hour, int minute, int second, int day = 5)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute, second));
}

QImage digitBitmap(int value)
{
    // The ids of the digits 1 to 9 follow one another, so 3 is IDB_CLOCK_1 + 2; zero and the colon
    // have ids of their own.
    const int id = value == kColon ? ui::IDB_CLOCK_COLON : value == 0 ? ui::IDB_CLOCK_0 : ui::IDB_CLOCK_1 + value - 1;
    // Images of different formats compare unequal, so the bitmap is brought to RGB32 before it is
    // held against the face.
    return QImage::fromData(ui::LoadBitmapResource(id), "BMP").convertToFormat(QImage::Format_RGB32);
}

// The left edges of the eight positions: digits and colons are 13 wide.
constexpr int kLeft[kClockPositions] = { 2, 15, 28, 41, 54, 67, 80, 93 };

class ClockDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_owner.resize(800, 600);
        m_owner.show();
    }

    // True when every position of the face shows the bitmap of its value
    // at `time`, recoloured in the LCD look.
    static bool shows(const QImage& face, const QTime& time, bool lcd)
    {
        const auto values = ClockPositions(time);
        for (int position = 0; position < kClockPositions; ++position) {
            QImage expected = digitBitmap(values[position]);
            // In the plain look the condition fails at once and the bitmap stays as loaded.
            for (int y = 0; lcd && y < expected.height(); ++y) {
                for (int x = 0; x < expected.width(); ++x)
                    expected.setPixel(x, y, LcdColour(expected.pixel(x, y)));
            }
            // A cell is 13 by 23 pixels with its top at 2. The last one ends at 93 + 13 = 106,
            // which leaves a border of 2 in a face 108 wide and 27 high.
            if (face.copy(kLeft[position], 2, 13, 23) != expected)
                return false;
        }
        return true;
    }

    QWidget m_owner;
    FixedClock m_clock { at(9, 59, 59) };
};

TEST_F(ClockDlgTest, RedrawsOnlyThePositionsThatChange)
{
    CClockDlg dialog(&m_owner, m_clock, false);
    dialog.show();
    EXPECT_EQ(dialog.size(), QSize(108, 27));
    // One bit per position, the leftmost in bit 0; the first drawing covers all eight.
    EXPECT_EQ(dialog.LastDrawnPositions(), 0xFFu);
    EXPECT_TRUE(shows(dialog.Face(), QTime(9, 59, 59), false));
    EXPECT_EQ(dialog.Face().pixel(0, 0), qRgb(0, 0, 0));

    // From 09:59:59 to 10:00:00 all six digits differ, so only bits 2 and 5, the colons, stay
    // clear.
    m_clock.Set(at(10, 0, 0));
    dialog.UpdateDigits();
    // Every digit, never the colons.
    EXPECT_EQ(dialog.LastDrawnPositions(), 0b11011011u);
    EXPECT_TRUE(shows(dialog.Face(), QTime(10, 0, 0), false));

    m_clock.Set(at(10, 0, 1));
    dialog.UpdateDigits();
    // Only the last digit changed, position 7, hence bit 7.
    EXPECT_EQ(dialog.LastDrawnPositions(), 0b10000000u);
    // The same second again must draw nothing.
    dialog.UpdateDigits();
    EXPECT_EQ(dialog.LastDrawnPositions(), 0u);
}

TEST_F(ClockDlgTest, TheLcdLookRecoloursEveryPixel)
{
    CClockDlg dialog(&m_owner, m_clock, true);
    dialog.show();
    // Held by reference across the update below, so Face must go on returning the same image.
    const QImage& face = dialog.Face();
    EXPECT_EQ(face.pixel(0, 0), kLcdBackground);
    EXPECT_EQ(face.pixel(107, 26), kLcdBackground);
    EXPECT_TRUE(shows(face, QTime(9, 59, 59), true));
    // Hour tens 0: its top segment is lit (black), its middle one unlit.
    EXPECT_EQ(face.pixel(2 + 5, 2 + 1), qRgb(0, 0, 0));
    EXPECT_EQ(face.pixel(2 + 5, 2 + 11), qRgb(158, 164, 108));
    EXPECT_EQ(face.pixel(2, 2), qRgb(179, 183, 139));

    m_clock.Set(at(10, 0, 0));
    dialog.UpdateDigits();
    EXPECT_TRUE(shows(face, QTime(10, 0, 0), true));
    // A colour outside the bitmaps' own passes through unchanged.
    EXPECT_EQ(LcdColour(qRgb(1, 2, 3)), qRgb(1, 2, 3));
}

TEST_F(ClockDlgTest, AClickSwitchesTheCaptionAtOnce)
{
    CClockDlg dialog(&m_owner, m_clock, false);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), u"Tuesday"_s);
    QTest::mouseClick(&dialog, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(dialog.ShowsDate());
    EXPECT_EQ(dialog.windowTitle(), u"Mar 05, 2024"_s);
    QTest::mouseClick(&dialog, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(dialog.windowTitle(), u"Tuesday"_s);
    // A new day reaches the caption with the ordinary digit update, without a click.
    m_clock.Set(at(0, 0, 0, 6));
    dialog.UpdateDigits();
    EXPECT_EQ(dialog.windowTitle(), u"Wednesday"_s);
}

class FakeTheme final : public ClockTheme {
public:
    QColor Colour(int index) const override
    {
        // Any other index gives an invalid colour.
        return index == kClockBackground ? QColor(0, 128, 0) : index == kClockText ? QColor(0, 0, 255) : QColor();
    }
    std::optional<QFont> Font() const override { return font; }

    // Empty until a test sets it, which stands for a theme without a font of its own.
    std::optional<QFont> font;
};

class ClockWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window.resize(160, 40);
        m_window.show();
    }

    // The text may take 95 % of the width and 96 % of the height, reckoned in whole numbers: a
    // client of 160 by 40 allows a width of 152 and a height of 38.
    static bool fits(const QFont& font, QSize client)
    {
        const QFontMetrics metrics(font);
        return metrics.horizontalAdvance(u"00:00:00"_s) * 100 <= client.width() * 95
            && metrics.height() * 100 <= client.height() * 96;
    }

    void moveMouse()
    {
        // Sent straight to the window, so the test does not depend on where the real pointer is.
        QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), m_window.mapToGlobal(QPointF(10, 10)), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&m_window, &move);
    }

    FixedClock m_clock { at(9, 59, 59) };
    FakeTheme m_theme;
    CClockWnd m_window { nullptr, m_clock, m_theme };
};

TEST_F(ClockWndTest, TheFirstPaintChoosesTheLargestFontThatFits)
{
    EXPECT_EQ(m_window.objectName(), u"34329"_s);
    EXPECT_FALSE(m_window.RefreshTimer().isActive());
    QImage shot = m_window.grab().toImage();
    EXPECT_TRUE(m_window.RefreshTimer().isActive());
    EXPECT_EQ(m_window.RefreshTimer().interval(), 100);
    const QFont& font = m_window.ClockFont();
    EXPECT_TRUE(fits(font, m_window.size()));
    // One point more must no longer fit, which proves the chosen size is the largest and not
    // merely a fitting one.
    const QFont bigger = ui::CreatePointFont(font.family(), m_window.ClockPoints() + 1, font.bold(), font.italic());
    EXPECT_FALSE(fits(bigger, m_window.size()));

    m_window.OnTimer(CClockWnd::kRefreshTimer);
    EXPECT_EQ(m_window.ShownText(), u"09:59:59"_s);
    shot = m_window.grab().toImage();
    EXPECT_EQ(shot.pixel(0, 0), qRgb(0, 128, 0));
    // Counts pixels in the pure text colour; blended glyph edges do not match and are left out.
    int textPixels = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x)
            textPixels += shot.pixel(x, y) == qRgb(0, 0, 255) ? 1 : 0;
    }
    EXPECT_GT(textPixels, 0);

    m_clock.Set(at(10, 0, 0));
    m_window.OnTimer(CClockWnd::kRefreshTimer);
    EXPECT_EQ(m_window.ShownText(), u"10:00:00"_s);
}

TEST_F(ClockWndTest, TheDateShowsForOneSecondAfterAMouseMove)
{
    m_window.grab();
    m_window.OnTimer(CClockWnd::kRefreshTimer);
    moveMouse();
    EXPECT_TRUE(m_window.IsDateMode());
    EXPECT_TRUE(m_window.DateTimer().isActive());
    EXPECT_EQ(m_window.DateTimer().interval(), 1000);
    // In date mode the ordinary refresh tick writes the date instead of the time.
    m_window.OnTimer(CClockWnd::kRefreshTimer);
    EXPECT_EQ(m_window.ShownText(), u"Mar 05"_s);
    // The second passes without a move: the time is back at once.
    m_clock.Set(at(10, 0, 0));
    // No refresh tick follows: the date timer's own tick must bring back the time.
    m_window.OnTimer(CClockWnd::kDateTimer);
    EXPECT_FALSE(m_window.IsDateMode());
    EXPECT_EQ(m_window.ShownText(), u"10:00:00"_s);
}

TEST_F(ClockWndTest, OnlyAChangeOfTheThemeFontRebuilds)
{
    m_window.grab();
    const int points = m_window.ClockPoints();
    // A resize alone keeps both the font and the memory image, still 160 by 40 after the next
    // paint and tick.
    m_window.resize(320, 80);
    m_window.grab();
    m_window.OnTimer(CClockWnd::kRefreshTimer);
    EXPECT_EQ(m_window.ClockPoints(), points);
    EXPECT_EQ(m_window.Memory().size(), QSize(160, 40));

    QFont serif(u"Serif"_s);
    serif.setBold(true);
    // A changed theme font starts the rebuild, which then takes up the new window size too; hence
    // more points and a 320 by 80 image.
    m_theme.font = serif;
    m_window.OnTimer(CClockWnd::kRefreshTimer);
    EXPECT_GT(m_window.ClockPoints(), points);
    EXPECT_TRUE(m_window.ClockFont().bold());
    EXPECT_EQ(m_window.Memory().size(), QSize(320, 80));
    // The rebuild emptied the text, so the same tick wrote it again.
    EXPECT_EQ(m_window.ShownText(), u"09:59:59"_s);
}

TEST_F(ClockWndTest, HiddenItWaitsAndItsContextMenuIsSwallowed)
{
    m_window.grab();
    m_window.OnTimer(CClockWnd::kRefreshTimer);
    m_window.hide();
    m_clock.Set(at(10, 0, 0));
    // The clock has moved on, but a tick on a hidden window leaves the old text.
    m_window.OnTimer(CClockWnd::kRefreshTimer);
    EXPECT_EQ(m_window.ShownText(), u"09:59:59"_s);

    m_window.show();
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), m_window.mapToGlobal(QPoint(5, 5)));
    // Events start out accepted, so without this the check below would pass even if the window did
    // nothing.
    menu.ignore();
    QApplication::sendEvent(&m_window, &menu);
    EXPECT_TRUE(menu.isAccepted());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST(ClassicClockThemeTest, ClassicColoursAndNoFont)
{
    const ClassicClockTheme theme;
    EXPECT_EQ(theme.Colour(ClockTheme::kClockBackground), ui::SysColor(syscolors::MenuBar));
    EXPECT_EQ(theme.Colour(ClockTheme::kClockText), ui::SysColor(syscolors::BtnText));
    EXPECT_FALSE(theme.Font().has_value());
}

} // namespace clock_test
} // namespace tw::tools
