/*
 * Checks drawing helpers by painting into small in-memory images and comparing single pixels, and
 * covers fonts, themed buttons, blended bitmaps and window rectangles as well. Most drawing tests
 * share one pattern: canvas() makes a filled image, a painter in an inner block draws on it, and
 * at() reads pixels once the block has ended the painter. Expected colours are mostly taken from
 * SysColor rather than written as numbers, so they follow the palette. The font and window tests
 * depend on the fonts and window frame of the machine they run on.
 */
#include "console/ui/DrawingHelpers.h"
#include "console/ui/BlendedBitmap.h"
#include "console/ui/CFontHelper.h"
#include "console/ui/CXThemeHelper.h"
#include "console/ui/SysColor.h"

#include <QFontInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace drawing_helpers_test {

using namespace tw::ui;
using namespace tw::syscolors;

QImage canvas(int width, int height, QColor fill = Qt::white)
{
    // RGB32 has no transparency, so a pixel reads back as the plain colour painted there.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

QColor at(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

TEST(DrawingHelpers, DitheredFillFollowsTheBrushOrigin)
{
    QImage image = canvas(20, 20);
    {
        QPainter painter(&image);
        FillDitheredRect(painter, QRect(3, 5, 7, 7));
    }
    for (int y = 5; y < 12; ++y) {
        // The pattern is counted from the image's origin, not from the rectangle's corner: (3, 5)
        // sums to 8, which is even, and gets BtnFace.
        for (int x = 3; x < 10; ++x)
            EXPECT_EQ(at(image, x, y), SysColor((x + y) % 2 == 0 ? BtnFace : BtnHighlight)) << x << "," << y;
    }
    // The rectangle covers columns 3 to 9 and rows 5 to 11, so these two points lie just outside
    // its left and right edges.
    EXPECT_EQ(at(image, 2, 5), QColor(Qt::white));
    EXPECT_EQ(at(image, 10, 11), QColor(Qt::white));

    QImage shifted = canvas(4, 4);
    {
        QPainter painter(&shifted);
        // Moving the origin one pixel to the right swaps the two colours: (0, 0) is now an odd
        // distance away and gets BtnHighlight.
        painter.setBrushOrigin(1, 0);
        FillDitheredRect(painter, shifted.rect());
    }
    EXPECT_EQ(at(shifted, 0, 0), SysColor(BtnHighlight));
    EXPECT_EQ(at(shifted, 1, 0), SysColor(BtnFace));
}

TEST(DrawingHelpers, TransparentBitmapKeepsTheBackgroundAndTheBitmap)
{
    QImage bitmap = canvas(4, 4, Qt::red);
    // Column 0 gets the key colour. Drawn at (2, 3) it lands on column 2, where the blue has to
    // show through, while the red begins at column 3.
    for (int y = 0; y < 4; ++y)
        bitmap.setPixelColor(0, y, Qt::magenta);
    const QImage before = bitmap;
    QImage target = canvas(10, 10, Qt::blue);
    {
        QPainter painter(&target);
        DrawTransparentBitmap(painter, bitmap, 2, 3, Qt::magenta);
        DrawTransparentBitmap(painter, bitmap, 6, 3, Qt::green); // no green pixels: opaque
    }
    EXPECT_EQ(at(target, 2, 3), QColor(Qt::blue));
    EXPECT_EQ(at(target, 3, 3), QColor(Qt::red));
    EXPECT_EQ(at(target, 6, 3), QColor(Qt::magenta));
    EXPECT_EQ(bitmap, before);
}

TEST(DrawingHelpers, EmbossedImageInMonochrome)
{
    QImage image(3, 3, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setPixelColor(1, 1, Qt::darkGreen);
    image.setPixelColor(2, 2, Qt::white);
    QImage target = canvas(10, 10, Qt::yellow);
    {
        QPainter painter(&target);
        DrawEmbossedImage(painter, image, 4, 4, false);
    }
    // Drawn at (4, 4), the dark pixel (1, 1) leaves its shadow at (5, 5) and its highlight one
    // pixel further down and right, at (6, 6). The white pixel (2, 2) would put its own highlight
    // at (7, 7), so yellow there shows that it drew nothing.
    EXPECT_EQ(at(target, 5, 5), SysColor(BtnShadow));
    EXPECT_EQ(at(target, 6, 6), SysColor(BtnHighlight));
    EXPECT_EQ(at(target, 4, 4), QColor(Qt::yellow));
    EXPECT_EQ(at(target, 7, 7), QColor(Qt::yellow)); // the white pixel leaves the background
}

TEST(DrawingHelpers, EmbossedImageInColourMixesBitByBit)
{
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 0));
    QImage target = canvas(4, 4);
    {
        QPainter painter(&target);
        // With a shadow of 128 per channel, shadow ^ white is 127. Red keeps that in its own
        // channel and clears the other two, and the last XOR with 128 gives 255, 128, 128.
        DrawEmbossedImage(painter, image, 1, 1, true);
    }
    // ((shadow ^ white) & red) ^ shadow
    EXPECT_EQ(at(target, 1, 1), QColor(255, 128, 128));
    EXPECT_EQ(at(target, 2, 2), QColor(Qt::white));
}

TEST(DrawingHelpers, SunkenEdge)
{
    QImage target = canvas(6, 6);
    {
        QPainter painter(&target);
        DrawEdge(painter, target.rect(), BDR_SUNKENOUTER, BF_RECT);
    }
    // The points are in the middle of the sides, away from the corners where two sides meet. Left
    // and top take the shadow, right and bottom the highlight, and the inside stays unpainted.
    EXPECT_EQ(at(target, 0, 3), SysColor(BtnShadow));
    EXPECT_EQ(at(target, 3, 0), SysColor(BtnShadow));
    EXPECT_EQ(at(target, 5, 3), SysColor(BtnHighlight));
    EXPECT_EQ(at(target, 3, 5), SysColor(BtnHighlight));
    EXPECT_EQ(at(target, 2, 2), QColor(Qt::white));
}

TEST(CFontHelper, FontsOfTheConsole)
{
    const QFont courier = CFontHelper::CreateCourierNewFont(10, false);
    EXPECT_TRUE(courier.fixedPitch());
    EXPECT_EQ(courier.pointSize(), 10);
    // QFontInfo describes the font actually matched, so this holds even where the requested face
    // is missing and another takes its place.
    EXPECT_FALSE(QFontInfo(courier).family().isEmpty());
    const QFont sans = CFontHelper::CreateSansSerifFont(8, true);
    EXPECT_TRUE(sans.bold());
    // families() gives the names asked for, so this face does not have to be installed.
    EXPECT_EQ(sans.families().first(), QStringLiteral("Microsoft Sans Serif"));
    EXPECT_FALSE(QFontInfo(sans).family().isEmpty());
    EXPECT_EQ(CFontHelper::CreateSmallFont(7).pointSize(), 7);
    // The two flags are bold and then italic, as the checks below show.
    const QFont named = CFontHelper::CreateNamedFont(QStringLiteral("DejaVu Sans"), 12, false, true);
    EXPECT_TRUE(named.italic());
    EXPECT_FALSE(named.bold());
}

TEST(CFontHelper, InstalledFaces)
{
    // The lower-case spelling shows that case is ignored. The machine running the tests needs the
    // DejaVu Sans font.
    EXPECT_TRUE(CFontHelper::IsFontInstalled(QStringLiteral("dejavu sans")));
    EXPECT_FALSE(CFontHelper::IsFontInstalled(QStringLiteral("No Such Face 123")));
}

TEST(CXThemeHelper, ButtonPartsThroughTheStyle)
{
    CXThemeHelper theme;
    EXPECT_TRUE(theme.IsAppThemed());
    EXPECT_TRUE(theme.IsThemeActive());
    EXPECT_NE(theme.OpenThemeData(nullptr, u"Button"), nullptr);
    // The class list is split at semicolons and one known name is enough: "Edit" alone gives null,
    // but "Edit; Button" opens.
    EXPECT_NE(theme.OpenThemeData(nullptr, u"Edit; Button"), nullptr);
    EXPECT_EQ(theme.OpenThemeData(nullptr, u"Edit"), nullptr);

    const auto button = theme.OpenThemeData(nullptr, u"Button");
    QImage target = canvas(60, 30);
    QPainter painter(&target);
    EXPECT_FALSE(theme.DrawThemeBackground(nullptr, painter, CXThemeHelper::BP_PUSHBUTTON, 1, target.rect()));
    EXPECT_FALSE(theme.DrawThemeBackground(button, painter, 99, 1, target.rect()));
    // Copied after the two refused calls, so a difference found later comes from the pressed
    // button.
    const QImage blank = target;
    EXPECT_TRUE(theme.DrawThemeBackground(
        button, painter, CXThemeHelper::BP_PUSHBUTTON, CXThemeHelper::PBS_PRESSED, target.rect()));
    // An image takes one painter at a time, so this one has to end before textPainter opens on the
    // same target.
    painter.end();
    EXPECT_NE(target, blank);
    QPainter textPainter(&target);
    // Empty text counts as drawn, whereas a null theme handle fails even with text to draw.
    EXPECT_TRUE(theme.DrawThemeText(
        button, textPainter, CXThemeHelper::BP_PUSHBUTTON, 1, QString(), CXThemeHelper::DT_CENTER, 0, target.rect()));
    EXPECT_FALSE(theme.DrawThemeText(
        nullptr, textPainter, CXThemeHelper::BP_PUSHBUTTON, 1, QStringLiteral("OK"), 0, 0, target.rect()));
}

TEST(LoadBlendedBitmap, BlendsAgainstTheSystemColour)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage colour(2, 1, QImage::Format_RGB32);
    colour.setPixelColor(0, 0, QColor(255, 0, 0));
    colour.setPixelColor(1, 0, QColor(0, 0, 255));
    QImage alpha(2, 1, QImage::Format_Indexed8);
    QList<QRgb> greys;
    for (int i = 0; i < 256; ++i)
        greys.append(qRgb(i, i, i));
    // The table maps index i to grey i, so an index is also the alpha value. It has to be set
    // before the pixels, because setPixel refuses an index outside the table.
    alpha.setColorTable(greys);
    alpha.setPixel(0, 0, 255);
    alpha.setPixel(1, 0, 0);
    const QString colourFile = dir.filePath(QStringLiteral("colour.bmp"));
    const QString alphaFile = dir.filePath(QStringLiteral("alpha.bmp"));
    ASSERT_TRUE(colour.save(colourFile, "BMP"));
    ASSERT_TRUE(alpha.save(alphaFile, "BMP"));

    QImage result;
    ASSERT_TRUE(LoadBlendedBitmap(result, colourFile, alphaFile, BtnFace));
    EXPECT_EQ(result.size(), QSize(2, 1));
    // Alpha 255 keeps the red pixel as it is; alpha 0 replaces the blue one with the system
    // colour.
    EXPECT_EQ(result.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(result.pixelColor(1, 0), SysColor(BtnFace));

    // Wrong way round (8-bit colour, 24-bit alpha) and missing files fail
    // and leave the result as it was.
    const QImage kept = result;
    EXPECT_FALSE(LoadBlendedBitmap(result, alphaFile, colourFile, BtnFace));
    EXPECT_FALSE(LoadBlendedBitmap(result, dir.filePath(QStringLiteral("none.bmp")), alphaFile, BtnFace));
    EXPECT_EQ(result, kept);
}

TEST(DrawingHelpers, RectanglesOfAWindow)
{
    QWidget window;
    window.setGeometry(100, 80, 200, 150);
    auto* child = new QWidget(&window);
    child->setGeometry(10, 20, 30, 40);
    window.show();
    // Read after show(), because the window system may place the window elsewhere than asked.
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    const QPoint childOrigin = child->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(GetRectOf(window, ClientRect), QRect(0, 0, 200, 150));
    EXPECT_EQ(GetRectOf(window, ClientRectOnScreen), QRect(origin, QSize(200, 150)));
    EXPECT_EQ(GetRectOf(window, WindowRect), window.frameGeometry());
    // Relative to the client area the frame starts at or before zero: with a client origin of
    // (100, 80) and a frame from (96, 56), the corner would be (-4, -24).
    EXPECT_EQ(GetRectOf(window, WindowRectInClient), window.frameGeometry().translated(-origin));
    EXPECT_EQ(GetRectOf(window, FirstChildRect), QRect(childOrigin, QSize(30, 40)));
    EXPECT_EQ(GetRectOf(*child, WindowRect), QRect(childOrigin, QSize(30, 40)));
    // A child widget has no frame, so its window rectangle and its client area coincide.
    EXPECT_EQ(GetRectOf(*child, WindowRectInClient), QRect(0, 0, 30, 40));
    // The child has no children of its own, which gives a null rectangle.
    EXPECT_EQ(GetRectOf(*child, FirstChildRect), QRect());
}

TEST(DrawingHelpers, NormalizeRectSwapsReversedEdges)
{
    const struct {
        QRect in;
        QRect out;
    } cases[] = {
        { QRect(QPoint(10, 20), QPoint(30, 40)), QRect(QPoint(10, 20), QPoint(30, 40)) },
        { QRect(QPoint(30, 20), QPoint(10, 40)), QRect(QPoint(10, 20), QPoint(30, 40)) },
        { QRect(QPoint(10, 40), QPoint(30, 20)), QRect(QPoint(10, 20), QPoint(30, 40)) },
        { QRect(QPoint(30, 40), QPoint(10, 20)), QRect(QPoint(10, 20), QPoint(30, 40)) },
    };
    // The axes are treated separately. In the second row left 30 and right 10 change places while
    // top 20 and bottom 40 stay. The corner values themselves are exchanged, with no adjustment by
    // one.
    for (const auto& row : cases) {
        QRect rect = row.in;
        NormalizeRect(rect);
        EXPECT_EQ(rect, row.out);
    }
}

} // namespace drawing_helpers_test
