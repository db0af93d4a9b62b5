/*
 * Tests the flat bitmap button: how its bitmap's colours are mapped, where the bitmap goes, how it
 * is drawn when low or disabled, and how the default state, drawing hooks, clicks and mouse moves
 * behave. Many checks render the button with grab and compare pixels with the current system
 * colours. One fixture button serves the bitmap tests, and the expected rectangles are worked out
 * from its size; the focus and hook tests build their own buttons.
 */
#include "console/ui/CBitmapTipButton.h"

#include "console/ui/NumberedResources.h"
#include "console/ui/SysColor.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace tw::ui {
namespace cbitmap_tip_button_test {

// Expected colours are looked up when the test runs, so the pixel checks hold for whatever button
// colours the system has.
QRgb Rgb(int index)
{
    return SysColor(index).rgb();
}

// A 75 x 23 button: its content area starts at (1, 1) and is 72 x 20.
class CBitmapTipButtonTest : public ::testing::Test {
protected:
    CBitmapTipButtonTest()
        : m_button(QStringLiteral("OK"))
    {
        m_button.resize(75, 23);
    }

    // RGB32 gives every pixel full alpha, as qRgb does, so colours can be compared with ==.
    QImage Picture() { return m_button.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Where a pixel of the bitmap lands on the button.
    QPoint OnButton(const QPoint& inBitmap) const { return QPoint(1, 1) + m_button.BitmapRect().topLeft() + inBitmap; }

    CBitmapTipButton m_button;
};

TEST_F(CBitmapTipButtonTest, StandardGreysTakeTheButtonColours)
{
    ASSERT_TRUE(m_button.SetBitmapDefault(IDB_CONTINUE));
    // The rectangle is relative to the content area: (20 - 16) / 2 = 2 rows down, so bitmap pixel
    // (0, 0) lands at (6, 3) on the button.
    EXPECT_EQ(m_button.BitmapRect(), QRect(5, 2, 16, 16));
    const QImage& bitmap = m_button.Bitmap();
    // The bitmap's grey 192 background is the face now; its green stays.
    EXPECT_EQ(bitmap.pixel(0, 0), Rgb(tw::syscolors::BtnFace));
    const QImage picture = Picture();
    EXPECT_EQ(picture.pixel(OnButton(QPoint(0, 0))), Rgb(tw::syscolors::BtnFace));
    // Guards against an empty check: without one green pixel, the loop would compare nothing and
    // still pass.
    bool green = false;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (bitmap.pixel(x, y) == qRgb(0, 128, 0)) {
                green = true;
                EXPECT_EQ(picture.pixel(OnButton(QPoint(x, y))), qRgb(0, 128, 0));
            }
        }
    }
    EXPECT_TRUE(green);
}

TEST_F(CBitmapTipButtonTest, AChosenColourBecomesTheFaceAndNothingElseMaps)
{
    ASSERT_TRUE(m_button.SetBitmapTransparent(IDB_EDITOR, QColor(255, 0, 0)));
    const QImage& bitmap = m_button.Bitmap();
    EXPECT_EQ(bitmap.pixel(0, 0), Rgb(tw::syscolors::BtnFace));
    EXPECT_TRUE(bitmap.colorTable().contains(qRgb(0, 0, 0)));
    // SetBitmapDefault keeps the chosen colour.
    ASSERT_TRUE(m_button.SetBitmapDefault(IDB_CONTINUE));
    // IDB_CONTINUE's corner is the grey 192 that became the face in the test above. Here red is
    // still the chosen colour, so the grey is left as it is.
    EXPECT_EQ(m_button.Bitmap().pixel(0, 0), qRgb(192, 192, 192));
    // A failed load returns false and also drops the bitmap that was there.
    EXPECT_FALSE(m_button.SetBitmapDefault(9999));
    EXPECT_TRUE(m_button.Bitmap().isNull());
}

TEST_F(CBitmapTipButtonTest, PlacementByAlignment)
{
    // Across, right is 72 - 16 - 5 = 51 and centred is (72 - 16) / 2 = 28. Above starts at row 5
    // and keeps 20 - 5 = 15 rows; below would cover rows -1 to 14 and keeps 0 to 14.
    const struct {
        int align;
        QRect bitmap;
    } cases[] = {
        { CBitmapTipButton::BitmapLeft, { 5, 2, 16, 16 } },
        { CBitmapTipButton::BitmapRight, { 51, 2, 16, 16 } },
        { CBitmapTipButton::BitmapAbove, { 28, 5, 16, 15 } }, // clipped to the area's 20 rows
        { CBitmapTipButton::BitmapBelow, { 28, 0, 16, 15 } }, // from row -1, clipped
        { CBitmapTipButton::BitmapAlone, { 28, 2, 16, 16 } },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(m_button.SetBitmap(IDB_CONTINUE, std::nullopt, c.align));
        EXPECT_EQ(m_button.BitmapRect(), c.bitmap) << c.align;
    }
    // Relies on the table's last row: BitmapAlone is still set, and leaves no room for text.
    EXPECT_TRUE(m_button.TextRect().isEmpty());
}

TEST_F(CBitmapTipButtonTest, ABitmapOnlyButtonLowerThanItsBitmapScalesItDown)
{
    m_button.resize(40, 12);
    ASSERT_TRUE(m_button.SetBitmap(IDB_CROSS, std::nullopt, CBitmapTipButton::BitmapAlone));
    const QImage picture = Picture();
    // Content (1, 1) 37 x 9, less 2 each side: 5 rows high, 5 wide.
    const QRgb red = qRgb(255, 0, 0);
    // Counts pure red pixels only; the scaled cross must stay in the square whose corner is at 1 +
    // 2 = 3.
    int reds = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) == red) {
                ++reds;
                EXPECT_TRUE(QRect(3, 3, 5, 5).contains(x, y)) << x << "," << y;
            }
        }
    }
    EXPECT_GT(reds, 0);
}

TEST_F(CBitmapTipButtonTest, ADisabledButtonIsEmbossed)
{
    ASSERT_TRUE(m_button.SetBitmapDefault(IDB_ABORT));
    m_button.setEnabled(false);
    const QImage picture = Picture();
    bool highlight = false;
    bool shadow = false;
    // Leaves out the outer rows and columns, where the frame is drawn; inside, bitmap and text
    // alike must consist of the three button colours.
    for (int y = 2; y < picture.height() - 3; ++y) {
        for (int x = 2; x < picture.width() - 3; ++x) {
            const QRgb pixel = picture.pixel(x, y);
            EXPECT_TRUE(pixel == Rgb(tw::syscolors::BtnFace) || pixel == Rgb(tw::syscolors::BtnHighlight)
                || pixel == Rgb(tw::syscolors::BtnShadow))
                << x << "," << y;
            highlight = highlight || pixel == Rgb(tw::syscolors::BtnHighlight);
            shadow = shadow || pixel == Rgb(tw::syscolors::BtnShadow);
        }
    }
    EXPECT_TRUE(highlight);
    EXPECT_TRUE(shadow);
}

TEST(CFlatButtonBase, TheDefaultFollowsTheFocusAsTheUserTabs)
{
    QDialog dialog;
    // Creation order is the Tab order here: edit, OK, Cancel, then round to the edit. The dialog
    // owns all three.
    auto* edit = new QLineEdit(&dialog);
    auto* ok = new CBitmapTipButton(QStringLiteral("OK"), &dialog);
    auto* cancel = new CBitmapTipButton(QStringLiteral("Cancel"), &dialog);
    edit->setGeometry(0, 0, 100, 20);
    ok->setGeometry(0, 30, 75, 23);
    cancel->setGeometry(80, 30, 75, 23);
    ok->setDefault(true);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    edit->setFocus();
    // setDefault does not show in the recorded style; IsDefault is what tells which button is the
    // default.
    EXPECT_EQ(ok->GetRecordedStyle(), CFlatButtonBase::kPushButtonStyle);
    EXPECT_TRUE(ok->IsDefault());
    EXPECT_FALSE(cancel->IsDefault());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // to OK
    ASSERT_EQ(QApplication::focusWidget(), ok);
    EXPECT_TRUE(ok->IsDefault());
    QTest::keyClick(ok, Qt::Key_Tab); // to Cancel
    ASSERT_EQ(QApplication::focusWidget(), cancel);
    EXPECT_TRUE(cancel->IsDefault());
    EXPECT_FALSE(ok->IsDefault());
    QTest::keyClick(cancel, Qt::Key_Tab); // back to the edit: the default returns
    ASSERT_EQ(QApplication::focusWidget(), edit);
    EXPECT_TRUE(ok->IsDefault());
    EXPECT_FALSE(cancel->IsDefault());

    // The default button is drawn with a black frame round it.
    EXPECT_EQ(ok->grab().toImage().pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(cancel->grab().toImage().pixel(0, 0), Rgb(tw::syscolors::BtnHighlight));
}

// Records the hooks a derived button gets.
class HookedButton final : public CBitmapTipButton {
public:
    using CBitmapTipButton::CBitmapTipButton;

    QStringList calls;

protected:
    void BeforeDraw(QPainter& target, QPainter& drawing) override
    {
        calls.append(QStringLiteral("before"));
        CBitmapTipButton::BeforeDraw(target, drawing);
    }
    void AfterDraw(QPainter& target, QPainter& drawing) override
    {
        calls.append(QStringLiteral("after"));
        CBitmapTipButton::AfterDraw(target, drawing);
    }
    void OnClicked() override { calls.append(QStringLiteral("clicked")); }
};

TEST(CFlatButton, DrawingHooksAndClicks)
{
    HookedButton button(QStringLiteral("OK"));
    button.resize(75, 23);
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    // Showing the button has already painted it; clearing leaves just the one pair of calls from
    // grab.
    button.calls.clear();
    button.grab();
    EXPECT_EQ(button.calls, (QStringList { QStringLiteral("before"), QStringLiteral("after") }));

    const struct {
        const char* what;
        std::function<void()> act;
        bool clicked;
    } cases[] = {
        { "click inside", [&button] { QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10)); }, true },
        { "released outside",
            [&button] {
                QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
                // x = 200 lies outside the 75 wide button, so letting go there cancels the click.
                QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(200, 10));
            },
            false },
        { "space", [&button] { QTest::keyClick(&button, Qt::Key_Space); }, true },
    };
    for (const auto& row : cases) {
        button.setFocus();
        button.calls.clear();
        row.act();
        // Looks for the entry rather than comparing the list, because repaints during the action
        // may add hook calls.
        EXPECT_EQ(button.calls.contains(QStringLiteral("clicked")), row.clicked) << row.what;
    }
}

TEST_F(CBitmapTipButtonTest, LoadsMappedBitmapsAndReportsMouseMoves)
{
    QImage bitmap;
    EXPECT_TRUE(m_button.LoadMappedBitmap(bitmap, IDB_ABORT));
    EXPECT_FALSE(bitmap.isNull());
    // On failure the image passed in is emptied, not left with the earlier bitmap.
    EXPECT_FALSE(m_button.LoadMappedBitmap(bitmap, 1));
    EXPECT_TRUE(bitmap.isNull());

    int moves = 0;
    QObject::connect(&m_button, &CBitmapTipButton::mouseMoved, &m_button, [&moves] { ++moves; });
    m_button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_button));
    QTest::mouseMove(&m_button, QPoint(10, 10));
    QTest::mouseMove(&m_button, QPoint(20, 12));
    EXPECT_GE(moves, 1);
}

} // namespace cbitmap_tip_button_test
} // namespace tw::ui
