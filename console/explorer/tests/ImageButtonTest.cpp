/*
 * Checks where and in what colours a push button with an image paints itself. Each test sets up
 * the fixture's fresh 100 by 40 button, has it painted into an off-screen image, and compares
 * pixels with the expected place or system colour. Because the drawing state is passed in by the
 * test, pushed, focused and disabled looks need no mouse or keyboard events. Positions are worked
 * out from the button's size, so changing the size in the fixture shifts nearly every number
 * below.
 */
#include "console/explorer/ui/ImageButton.h"

#include "console/ui/NumberedResources.h"
#include "console/ui/SysColor.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace tw::explorer {
namespace image_button_test {

using namespace tw::syscolors;
using State = CImageButton::ItemState;

const QColor kRed(255, 0, 0);

class ImageButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_button.resize(100, 40);
        // The pencil, whose background is pure red.
        ASSERT_TRUE(m_button.SetBitmap(ui::IDB_EDITOR, 16, 16, kRed));
    }

    // Paints on magenta, so a pixel the button leaves untouched differs from the system colours
    // and the image.
    QImage draw(State state = {}) const
    {
        QImage canvas(m_button.size(), QImage::Format_RGB32);
        canvas.fill(Qt::magenta);
        QPainter painter(&canvas);
        m_button.DrawItem(painter, m_button.rect(), state);
        return canvas;
    }

    static bool holds(const QImage& canvas, QPoint at, const QImage& image)
    {
        // Images of different formats never compare equal, hence the conversion to the canvas
        // format first.
        return canvas.copy(QRect(at, image.size())) == image.convertToFormat(canvas.format());
    }

    static QRgb rgb(int index) { return ui::SysColor(index).rgb(); }

    CImageButton m_button;
};

TEST_F(ImageButtonTest, TheImageIsCentredAloneAndAtItsMarginBesideText)
{
    // (100 - 16) / 2 = 42 across and (40 - 16) / 2 = 12 down.
    EXPECT_TRUE(holds(draw(), QPoint(42, 12), m_button.Bitmap()));

    m_button.setText(QStringLiteral("&Go"));
    const QImage withText = draw();
    EXPECT_TRUE(holds(withText, QPoint(8, 12), m_button.Bitmap()));
    // The text sits in the middle of the space right of the image and the
    // text margin, never in that margin.
    const QSize extent = m_button.fontMetrics().size(Qt::TextShowMnemonic, m_button.text());
    // Text starts after margin 8, image 16 and margin 8, at 32. A text 20 wide would start at 32 +
    // (68 - 20) / 2 = 56.
    const int textLeft = 32 + (100 - 32 - extent.width()) / 2;
    // Leftmost column holding the text colour, despite the name. It starts beyond the last scanned
    // column, so finding no text fails the upper bound below for a short label.
    int darkest = 100;
    bool inMargin = false;
    for (int y = 2; y < 38; ++y) {
        for (int x = 24; x < 98; ++x) {
            if (withText.pixel(x, y) == rgb(BtnText)) {
                darkest = std::min(darkest, x);
                inMargin = inMargin || x < 32;
            }
        }
    }
    EXPECT_FALSE(inMargin);
    EXPECT_GE(darkest, textLeft);
    EXPECT_LT(darkest, textLeft + extent.width());
}

TEST_F(ImageButtonTest, PushingMovesTheImageOnePixelRightAndDown)
{
    EXPECT_TRUE(holds(draw({ .selected = true }), QPoint(43, 13), m_button.Bitmap()));
    m_button.setText(QStringLiteral("Go"));
    EXPECT_TRUE(holds(draw({ .selected = true }), QPoint(9, 13), m_button.Bitmap()));
}

TEST_F(ImageButtonTest, PositionsTurnAutoLayoutOffAndMarginsOn)
{
    // The setters return the previous value. A coordinate of -1 keeps that axis centred, so (-1,
    // 5) draws at x 42 and (3, -1) at y 12.
    EXPECT_EQ(m_button.SetImagePosition(-1, 5), QPoint(0, 0));
    EXPECT_FALSE(m_button.IsAutoLayout());
    EXPECT_TRUE(holds(draw(), QPoint(42, 5), m_button.Bitmap()));
    EXPECT_EQ(m_button.SetImagePosition(3, -1), QPoint(-1, 5));
    EXPECT_TRUE(holds(draw(), QPoint(3, 12), m_button.Bitmap()));
    // Setting a margin switches automatic layout back on, which drops the position (3, -1) set
    // above.
    EXPECT_EQ(m_button.SetImageMargin(4), 8);
    EXPECT_TRUE(m_button.IsAutoLayout());
    m_button.setText(QStringLiteral("Go"));
    EXPECT_TRUE(holds(draw(), QPoint(4, 12), m_button.Bitmap()));
    EXPECT_EQ(m_button.SetTextMargin(2), 8);
    EXPECT_EQ(m_button.SetTextPosition(1, 1), QPoint(0, 0));
    EXPECT_FALSE(m_button.IsAutoLayout());
}

TEST_F(ImageButtonTest, TheCornerMarkerIsATriangleOfSideEight)
{
    m_button.SetCornerMarker(Qt::blue);
    const QRgb blue = QColor(Qt::blue).rgb();
    for (const auto& [state, origin] : { std::pair { State {}, 1 }, std::pair { State { .selected = true }, 2 } }) {
        const QImage canvas = draw(state);
        for (int row = 0; row < 8; ++row) {
            // Each row is one pixel shorter than the one above: row 0 ends at origin + 7, row 7 at
            // the origin itself. Pushing moves the origin from 1 to 2.
            EXPECT_EQ(canvas.pixel(origin + 7 - row, origin + row), blue) << row;
            EXPECT_NE(canvas.pixel(origin + 8 - row, origin + row), blue) << row;
        }
        EXPECT_NE(canvas.pixel(origin, origin + 8), blue);
    }
}

TEST_F(ImageButtonTest, TheDisabledCopyIsMappedToWhiteAndDrawnEmbossed)
{
    const QImage source
        = QImage::fromData(ui::LoadBitmapResource(ui::IDB_EDITOR), "BMP").convertToFormat(QImage::Format_RGB32);
    const QImage& normal = m_button.Bitmap();
    const QImage& disabled = m_button.DisabledBitmap();
    int mappedPixels = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The mask drops the alpha byte, leaving only the colour to compare with pure red.
            if ((source.pixel(x, y) & 0xFFFFFF) == 0xFF0000) {
                ++mappedPixels;
                EXPECT_EQ(normal.pixel(x, y), rgb(BtnFace));
                EXPECT_EQ(disabled.pixel(x, y), qRgb(255, 255, 255));
            } else {
                EXPECT_EQ(normal.pixel(x, y), source.pixel(x, y));
                EXPECT_EQ(disabled.pixel(x, y), source.pixel(x, y));
            }
        }
    }
    // Without a single red pixel the mapping checks above would pass without testing anything.
    ASSERT_GT(mappedPixels, 0);

    const QImage canvas = draw({ .disabled = true });
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QRgb drawn = canvas.pixel(42 + x, 12 + y);
            if (disabled.pixel(x, y) != qRgb(255, 255, 255)) {
                EXPECT_EQ(drawn, rgb(BtnShadow)) << x << "," << y;
            }
        }
    }

    // With no colour given to replace, both copies stay equal to the source.
    ASSERT_TRUE(m_button.SetBitmap(ui::IDB_EDITOR, 16, 16));
    EXPECT_EQ(m_button.Bitmap(), m_button.DisabledBitmap());
    EXPECT_EQ(m_button.Bitmap(), source);
}

TEST_F(ImageButtonTest, TheFocusRectangleIsInsetByThreeOrAQuarterOfASmallSide)
{
    // The inset is a quarter of the height, rounded down, and at most 3: 15 gives 3, 8 gives 2.
    const std::pair<int, int> heights[] = { { 40, 3 }, { 16, 3 }, { 15, 3 }, { 12, 3 }, { 8, 2 }, { 4, 1 } };
    for (const auto& [height, inset] : heights) {
        m_button.resize(100, height);
        const QImage canvas = draw({ .focus = true });
        EXPECT_EQ(canvas.pixel(inset, inset), rgb(BtnText)) << height;
        EXPECT_EQ(canvas.pixel(inset + 2, inset), rgb(BtnText)) << height;
        EXPECT_NE(canvas.pixel(inset + 1, inset), rgb(BtnText)) << height;
        // The dots fall where x + y is even. The inset is subtracted twice and so cannot change
        // the parity: height 40 gives 99 + 39 = 138, a dot, and height 15 gives 113, a gap.
        EXPECT_EQ(canvas.pixel(99 - inset, height - 1 - inset) == rgb(BtnText), (99 + height - 1) % 2 == 0) << height;
        // Disabled buttons draw no focus.
        EXPECT_NE(draw({ .disabled = true, .focus = true }).pixel(inset, inset), rgb(BtnText)) << height;
    }
}

TEST_F(ImageButtonTest, TheDefaultButtonHasABlackFrameAroundASmallerFace)
{
    EXPECT_FALSE(m_button.SetDefault(true));
    EXPECT_TRUE(m_button.isDefault());
    m_button.SetCornerMarker(Qt::blue);
    const QImage canvas = draw();
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(canvas.pixel(99, 39), qRgb(0, 0, 0));
    // The frame pushes the face in by one pixel, so the marker's corner moves from (1, 1) to (2,
    // 2).
    EXPECT_EQ(canvas.pixel(2, 2), QColor(Qt::blue).rgb());
    EXPECT_NE(canvas.pixel(1, 1), QColor(Qt::blue).rgb());
    EXPECT_TRUE(m_button.SetDefault(false));
    EXPECT_FALSE(m_button.isDefault());
}

TEST_F(ImageButtonTest, IconsAndMissingImages)
{
    EXPECT_TRUE(m_button.SetIcon(ui::IDI_CONSOLE, 32, 32));
    EXPECT_TRUE(m_button.Bitmap().isNull());
    EXPECT_EQ(m_button.ImageSize(), QSize(32, 32));
    const QImage icon = ui::LoadIconResource(ui::IDI_CONSOLE).pixmap(32, 32).toImage();
    QImage expected(32, 32, QImage::Format_RGB32);
    expected.fill(ui::SysColor(BtnFace));
    // The icon is blended over the face colour, as on the button; the temporary painter ends with
    // this statement, before the comparison.
    QPainter(&expected).drawImage(0, 0, icon);
    EXPECT_TRUE(holds(draw(), QPoint(34, 4), expected));

    // A failed load returns false and leaves the earlier image in place, so the size remains 32 by
    // 32.
    EXPECT_FALSE(m_button.SetIcon(9999, 16, 16));
    EXPECT_FALSE(m_button.SetBitmap(9999, 16, 16));
    EXPECT_EQ(m_button.ImageSize(), QSize(32, 32));
    // This overload takes no size and uses the bitmap's own.
    ASSERT_TRUE(m_button.SetBitmap(ui::IDB_EDITOR, kRed));
    EXPECT_EQ(m_button.ImageSize(), QSize(16, 16));
}

} // namespace image_button_test
} // namespace tw::explorer
