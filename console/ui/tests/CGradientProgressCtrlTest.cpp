/*
 * Drives a progress bar through its setters, paints it into an image and judges the result by
 * pixel colours. The fixture gives each test a fresh bar of known size, scheme and font; Picture()
 * takes the snapshot and Colours() reduces a range of its columns to the distinct colours found
 * there. Further tests count paint events and signals, and two of them show the bar first, as they
 * depend on a live window.
 */
#include "console/ui/CGradientProgressCtrl.h"

#include "console/ui/NumberedResources.h"
#include "console/ui/SysColor.h"

#include <QEvent>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace tw::ui {
namespace cgradient_progress_ctrl_test {

// A 200 x 20 bar in the red scheme: 128,64,64 to 192,64,64, white text
// over the done part, the button face beyond it; a fixed bitmap font.
class CGradientProgressCtrlTest : public ::testing::Test {
protected:
    CGradientProgressCtrlTest()
    {
        m_bar.resize(200, 20);
        m_bar.SetColorScheme(CGradientProgressCtrl::RedScheme, false);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(14);
        font.setBold(true);
        // Without antialiasing a glyph pixel has the plain text colour. Blended edge pixels would
        // break the exact colour counts, such as the two colours expected of an empty bar with
        // text.
        font.setStyleStrategy(QFont::NoAntialias);
        m_bar.SetTextFont(font);
    }

    QImage Picture() { return m_bar.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The distinct colours of the pixels in a column range.
    static QList<QRgb> Colours(const QImage& picture, int fromX, int toX)
    {
        QList<QRgb> colours;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = fromX; x < toX; ++x) {
                // The mask clears the alpha byte, which is 0xFF in an RGB32 image, so that the
                // values match constants such as 0xFFFFFF.
                const QRgb pixel = picture.pixel(x, y) & RGB_MASK;
                if (!colours.contains(pixel))
                    colours.append(pixel);
            }
        }
        return colours;
    }

    CGradientProgressCtrl m_bar;
};

constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kBlack = 0x000000;

TEST_F(CGradientProgressCtrlTest, TextChangesColourAtTheEdgeOfTheDonePart)
{
    m_bar.ShowText(true);
    // Position 50 of 100 puts the edge at column 100 of 200. The text lies across it, so both
    // halves contain glyph pixels.
    m_bar.SetPos(50);
    const QImage picture = Picture();
    const QRgb face = SysColor(tw::syscolors::BtnFace).rgb() & RGB_MASK;

    // Left of the edge: gradient and white text, never black.
    const QList<QRgb> done = Colours(picture, 0, 100);
    EXPECT_TRUE(done.contains(kWhite));
    EXPECT_FALSE(done.contains(kBlack));
    EXPECT_FALSE(done.contains(face));
    // Right of it: the face and black text, never white.
    const QList<QRgb> rest = Colours(picture, 100, 200);
    EXPECT_TRUE(rest.contains(kBlack));
    EXPECT_FALSE(rest.contains(kWhite));
    EXPECT_TRUE(rest.contains(face));
    EXPECT_EQ(picture.pixel(0, 0) & RGB_MASK, qRgb(128, 64, 64) & RGB_MASK);
}

TEST_F(CGradientProgressCtrlTest, NothingDoneShowsTheBackgroundAndBlackText)
{
    m_bar.ShowText(true);
    const QList<QRgb> colours = Colours(Picture(), 0, 200);
    const QRgb face = SysColor(tw::syscolors::BtnFace).rgb() & RGB_MASK;
    // The position is still 0, so the face and the black text are all there is; a sliver of
    // gradient or a blended glyph pixel would add a third colour.
    EXPECT_EQ(colours.size(), 2);
    EXPECT_TRUE(colours.contains(face));
    EXPECT_TRUE(colours.contains(kBlack));
}

TEST_F(CGradientProgressCtrlTest, PastTheEndTheBarIsFullToTheLastBand)
{
    // The first step is the default of 10 and the second is 150, so the position becomes 160. It
    // is not clamped to the range, while the painted bar stops at the full width.
    m_bar.StepIt();
    m_bar.SetStep(150);
    m_bar.StepIt();
    EXPECT_EQ(m_bar.GetPos(), 160);
    const QImage picture = Picture();
    // 64 bands: the last is the start colour plus 63/64 of the difference.
    EXPECT_EQ(picture.pixel(199, 10) & RGB_MASK, qRgb(191, 64, 64) & RGB_MASK);
    EXPECT_EQ(picture.pixel(0, 10) & RGB_MASK, qRgb(128, 64, 64) & RGB_MASK);
}

TEST_F(CGradientProgressCtrlTest, AnEmptyRangeDrawsAnEmptyBar)
{
    // The range has a span of zero, so no share can be computed from it; position 50 must still
    // paint as nothing done.
    m_bar.SetRange(10, 10);
    m_bar.SetPos(50);
    const QList<QRgb> colours = Colours(Picture(), 0, 200);
    EXPECT_EQ(colours, QList<QRgb> { SysColor(tw::syscolors::BtnFace).rgb() & RGB_MASK });
}

TEST_F(CGradientProgressCtrlTest, EqualColoursGiveOneColour)
{
    m_bar.SetColorScheme(CGradientProgressCtrl::FaceScheme, false);
    // Half the bar is done, yet both ends of the gradient are the face colour, so no edge may
    // show.
    m_bar.SetPos(100);
    EXPECT_EQ(Colours(Picture(), 0, 200), QList<QRgb> { SysColor(tw::syscolors::BtnFace).rgb() & RGB_MASK });
}

TEST_F(CGradientProgressCtrlTest, BorderInsetAndBitmap)
{
    m_bar.SetBorder(1);
    m_bar.SetInset(2);
    m_bar.SetBitmap(IDB_STATUS_DISPLAY, QColor(255, 255, 0), 4);
    const QImage picture = Picture();
    const QRgb face = SysColor(tw::syscolors::BtnFace).rgb() & RGB_MASK;
    EXPECT_EQ(picture.pixel(0, 0) & RGB_MASK, face); // the inset
    // The inset keeps the outer 2 pixels free, so the border's corners are (2, 2) and (200 - 1 -
    // 2, 20 - 1 - 2) = (197, 17).
    EXPECT_EQ(picture.pixel(2, 2) & RGB_MASK, SysColor(tw::syscolors::BtnHighlight).rgb() & RGB_MASK);
    EXPECT_EQ(picture.pixel(197, 17) & RGB_MASK, kBlack);
    // The bitmap's yellow is left out; its frame is drawn.
    EXPECT_FALSE(Colours(picture, 0, 200).contains(qRgb(255, 255, 0) & RGB_MASK));
    EXPECT_TRUE(Colours(picture, 7, 23).contains(kBlack));
}

TEST_F(CGradientProgressCtrlTest, SlimStyleDrawsATrack)
{
    m_bar.SetSlimStyle();
    m_bar.SetPos(50);
    const QImage picture = Picture();
    // The track from 6 to 194, rows 15 and 16; its first half in the start colour.
    EXPECT_EQ(picture.pixel(10, 15) & RGB_MASK, qRgb(128, 64, 64) & RGB_MASK);
    const QColor face = SysColor(tw::syscolors::BtnFace);
    // Halfway between the face and white, each channel rounded down: 192 would give (192 + 255) /
    // 2 = 223.
    const QRgb light = qRgb((face.red() + 255) / 2, (face.green() + 255) / 2, (face.blue() + 255) / 2) & RGB_MASK;
    EXPECT_EQ(picture.pixel(150, 16) & RGB_MASK, light);
    EXPECT_EQ(picture.pixel(150, 10) & RGB_MASK, face.rgb() & RGB_MASK);
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // False passes the event on; true would keep the bar from painting.
        return false;
    }
};

TEST_F(CGradientProgressCtrlTest, RedrawPaintsAtOnce)
{
    m_bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_bar));
    PaintCounter counter;
    m_bar.installEventFilter(&counter);
    m_bar.SetPos(30);
    // SetPos() may have painted or merely queued an update, so the count is taken here. No event
    // loop runs before the check, so the extra event has to come from Redraw() itself.
    const int before = counter.count;
    m_bar.Redraw();
    EXPECT_EQ(counter.count, before + 1);
}

TEST_F(CGradientProgressCtrlTest, ReportsLeftButtonClicks)
{
    int downs = 0;
    int ups = 0;
    int doubles = 0;
    QObject::connect(&m_bar, &CGradientProgressCtrl::leftButtonDown, &m_bar, [&downs] { ++downs; });
    QObject::connect(&m_bar, &CGradientProgressCtrl::leftButtonUp, &m_bar, [&ups] { ++ups; });
    QObject::connect(&m_bar, &CGradientProgressCtrl::leftButtonDoubleClicked, &m_bar, [&doubles] { ++doubles; });
    QTest::mouseClick(&m_bar, Qt::LeftButton);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    QTest::mouseClick(&m_bar, Qt::RightButton);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(doubles, 0);
    // A double click also sends ordinary presses and releases, so the other two counters are not
    // checked after it.
    QTest::mouseDClick(&m_bar, Qt::LeftButton);
    EXPECT_EQ(doubles, 1);
}

TEST_F(CGradientProgressCtrlTest, AFixedTextReplacesThePercentage)
{
    m_bar.ShowText(true);
    // Nothing is done at position 0, so the whole text is black and the number of black pixels
    // measures how much text is drawn.
    const auto blackPixels = [this] {
        const QImage picture = Picture();
        int count = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                count += (picture.pixel(x, y) & RGB_MASK) == kBlack ? 1 : 0;
        }
        return count;
    };
    const int percentage = blackPixels();
    m_bar.SetText(QStringLiteral("WWWWWWWW"));
    EXPECT_GT(blackPixels(), percentage);
    m_bar.SetText(QString());
    EXPECT_EQ(blackPixels(), percentage);
}

TEST_F(CGradientProgressCtrlTest, ReportsMouseMoves)
{
    int moves = 0;
    QObject::connect(&m_bar, &CGradientProgressCtrl::mouseMoved, &m_bar, [&moves] { ++moves; });
    m_bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_bar));
    QTest::mouseMove(&m_bar, QPoint(10, 10));
    QTest::mouseMove(&m_bar, QPoint(20, 10));
    // A lower bound, as the number of moves delivered can depend on the platform.
    EXPECT_GE(moves, 1);
}

} // namespace cgradient_progress_ctrl_test
} // namespace tw::ui
