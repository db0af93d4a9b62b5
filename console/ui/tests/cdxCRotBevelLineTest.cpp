/*
 * Paints the label into an image and compares its pixels with the system colours, to check the
 * etched line, the caption's place and angle, and the disabled look. MakeLabel fixes font and
 * size, Picture renders the label, and Colours gathers the colours found in an area. The
 * comparisons are exact, so both sides drop the alpha byte and the font is drawn without
 * smoothing. The last test instead asks FindCutTexts whether a turned caption has enough room.
 */
#include "console/ui/cdxCRotBevelLine.h"

#include "console/ui/SysColor.h"

#include "testing/CutTexts.h"

#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

namespace tw::ui {
namespace cdx_c_rot_bevel_line_test {

QRgb Rgb(int index)
{
    return SysColor(index).rgb() & RGB_MASK;
}

QImage Picture(cdxCRotBevelLine& label)
{
    // grab() renders the widget without it being on screen; the conversion gives every picture the
    // same pixel format.
    return label.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QSet<QRgb> Colours(const QImage& picture, const QRect& area)
{
    QSet<QRgb> colours;
    // Clipping lets a caller pass an area that runs past the picture; an area wholly outside
    // yields an empty set.
    const QRect inside = area & picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            colours.insert(picture.pixel(x, y) & RGB_MASK);
    return colours;
}

cdxCRotBevelLine* MakeLabel(const QString& text, QSize size, Qt::Alignment alignment)
{
    // Has no parent yet, so the caller must take ownership, by a unique_ptr or by giving it a
    // parent.
    auto* label = new cdxCRotBevelLine(text);
    label->resize(size);
    label->setAlignment(alignment);
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the caption's extent independent of the screen's resolution.
    font.setPixelSize(12);
    // Smoothed glyph edges would be blends of text and background, and thin strokes might never
    // show the pure text colour the tests look for.
    font.setStyleStrategy(QFont::NoAntialias);
    label->setFont(font);
    return label;
}

TEST(cdxCRotBevelLine, HorizontalLineIsEtchedAndInterruptedByTheCaption)
{
    std::unique_ptr<cdxCRotBevelLine> label(MakeLabel(QStringLiteral("Group"), { 200, 21 }, Qt::AlignHCenter));
    EXPECT_EQ(label->CaptionAngle(), 0);
    const QRect caption = label->CaptionRect();
    EXPECT_GT(caption.width(), 0);
    // The middle of a 200 pixel label is 100; one pixel is allowed for the halving of odd widths.
    EXPECT_NEAR(caption.left() + caption.width() / 2, 100, 1);

    const QImage picture = Picture(*label);
    // Sunken: shadow on the band's top row, highlight on its bottom row.
    EXPECT_EQ(picture.pixel(5, 10) & RGB_MASK, Rgb(tw::syscolors::BtnShadow));
    EXPECT_EQ(picture.pixel(5, 11) & RGB_MASK, Rgb(tw::syscolors::BtnHighlight));
    // Five rows above the line, where just the background shows.
    EXPECT_EQ(picture.pixel(5, 5) & RGB_MASK, Rgb(tw::syscolors::BtnFace));
    // The two padding spaces keep the line off the text's first pixels.
    EXPECT_EQ(picture.pixel(caption.left() + 1, 10) & RGB_MASK, Rgb(tw::syscolors::BtnFace));
    EXPECT_TRUE(Colours(picture, caption).contains(Rgb(tw::syscolors::BtnText)));
    EXPECT_FALSE(Colours(picture, QRect(0, 0, caption.left(), 21)).contains(Rgb(tw::syscolors::BtnText)));
}

TEST(cdxCRotBevelLine, VerticalCaptionTurnsByItsLeadingTilde)
{
    // Left and right count along the reading direction: a 90 degree caption reads upwards, so its
    // left end is at the bottom and right alignment puts it at the top. At 270 degrees it is the
    // other way round.
    const struct {
        const char* text;
        Qt::Alignment alignment;
        int angle;
        bool atTop;
    } cases[] = {
        { "Group", Qt::AlignLeft, 90, false }, // reads upwards from the bottom
        { "~Group", Qt::AlignLeft, 270, true }, // reads downwards from the top
        { "Group", Qt::AlignRight, 90, true },
        { "~Group", Qt::AlignRight, 270, false },
    };
    for (const auto& c : cases) {
        std::unique_ptr<cdxCRotBevelLine> label(MakeLabel(QLatin1String(c.text), { 21, 200 }, c.alignment));
        EXPECT_EQ(label->CaptionAngle(), c.angle) << c.text;
        const QRect caption = label->CaptionRect();
        EXPECT_GT(caption.height(), caption.width()) << c.text;
        EXPECT_EQ(caption.top() == 0, c.atTop) << c.text;

        const QImage picture = Picture(*label);
        EXPECT_TRUE(Colours(picture, caption).contains(Rgb(tw::syscolors::BtnText))) << c.text;
        // The part of the label the caption leaves free, below it or above it. The height of 200
        // overshoots when the caption is at the top, and Colours clips it.
        const QRect outside = c.atTop ? QRect(0, caption.bottom() + 1, 21, 200) : QRect(0, 0, 21, caption.top());
        EXPECT_FALSE(Colours(picture, outside).contains(Rgb(tw::syscolors::BtnText))) << c.text;
        // Samples the line at the end away from the caption, in column 10, the middle of the 21
        // pixel width.
        EXPECT_EQ(picture.pixel(10, c.atTop ? 198 : 0) & RGB_MASK, Rgb(tw::syscolors::BtnShadow)) << c.text;
    }
}

TEST(cdxCRotBevelLine, DisabledCaptionIsEmbossed)
{
    std::unique_ptr<cdxCRotBevelLine> label(MakeLabel(QStringLiteral("Group"), { 200, 21 }, Qt::AlignLeft));
    label->setEnabled(false);
    // The line is interrupted at the caption, so shadow and highlight found inside this rectangle
    // belong to the embossed text.
    const QSet<QRgb> colours = Colours(Picture(*label), label->CaptionRect());
    EXPECT_FALSE(colours.contains(Rgb(tw::syscolors::BtnText)));
    EXPECT_TRUE(colours.contains(Rgb(tw::syscolors::BtnShadow)));
    EXPECT_TRUE(colours.contains(Rgb(tw::syscolors::BtnHighlight)));
}

TEST(cdxCRotBevelLine, EmptyTextDrawsOnlyTheLine)
{
    std::unique_ptr<cdxCRotBevelLine> label(MakeLabel(QString(), { 200, 21 }, Qt::AlignLeft));
    EXPECT_TRUE(label->CaptionRect().isEmpty());
    const QImage picture = Picture(*label);
    // Columns 0 to 198 of the shadow row hold a single colour, so an empty text leaves no gap in
    // the line.
    EXPECT_EQ(Colours(picture, QRect(0, 10, 199, 1)), QSet<QRgb> { Rgb(tw::syscolors::BtnShadow) });
}

TEST(cdxCRotBevelLine, ATurnedCaptionNeedsItsRoomAlongTheLine)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Turned"));
    cdxCRotBevelLine* label = MakeLabel(QStringLiteral("Insert"), { 21, 80 }, Qt::AlignHCenter);
    // The window now owns the label, and show() makes both visible.
    label->setParent(&window);
    window.show();
    EXPECT_TRUE(testsupport::FindCutTexts(window).empty());
    // Only the height shrinks, from 80 to 22; the width of 21 was no hindrance before, so the cut
    // comes from the length along the line.
    label->resize(21, 22);
    const std::vector<testsupport::CutText> cut = testsupport::FindCutTexts(window);
    ASSERT_EQ(cut.size(), 1u);
    // The room reported is the height of 22, not the width of 21; the two differ so that a mix-up
    // would show.
    EXPECT_EQ(cut[0].room, 22);
}

} // namespace cdx_c_rot_bevel_line_test
} // namespace tw::ui
