/*
 * Checks what a swatch button paints by grabbing it into an image and reading single pixels, and
 * checks its repaints by counting paint events. The pixel tests use a 40 x 24 button that is not
 * shown, so their coordinates depend on that size. The repaint test needs a shown and exposed
 * window, because the counter sees events delivered to the live widget.
 */
#include "console/ui/CColorSwatchButton.h"

#include "console/ui/SysColor.h"

#include <QEvent>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace tw::ui {
namespace ccolor_swatch_button_test {

class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false passes the event on, so the button still paints while it is being
        // counted.
        return false;
    }
};

// Renders the button afresh on every call, so the pixel reflects its state at that moment. RGB32
// reads back as opaque, which lets the result compare equal to a qRgb value.
QRgb At(CColorSwatchButton& button, int x, int y)
{
    return button.grab().toImage().convertToFormat(QImage::Format_RGB32).pixel(x, y);
}

TEST(CColorSwatchButton, ShowsItsColourInsideAnOutline)
{
    CColorSwatchButton button;
    button.resize(40, 24);
    button.SetColor(QColor(10, 200, 30));
    EXPECT_EQ(button.GetColor(), QColor(10, 200, 30));
    EXPECT_EQ(At(button, 20, 12), qRgb(10, 200, 30));
    // The outline lies five pixels in from every side: 40 - 1 - 5 = 34 and 24 - 1 - 5 = 18.
    EXPECT_EQ(At(button, 5, 5), qRgb(0, 0, 0));
    EXPECT_EQ(At(button, 34, 18), qRgb(0, 0, 0));
    EXPECT_EQ(At(button, 6, 6), qRgb(10, 200, 30));

    button.SetColour(QColor(1, 2, 3));
    EXPECT_EQ(button.GetColor(), QColor(1, 2, 3));
}

TEST(CColorSwatchButton, DisabledShowsTheFaceWhateverTheColour)
{
    CColorSwatchButton button;
    button.resize(40, 24);
    button.SetColor(QColor(10, 200, 30));
    button.setEnabled(false);
    EXPECT_EQ(At(button, 20, 12), SysColor(tw::syscolors::BtnFace).rgb());
    EXPECT_EQ(At(button, 5, 5), SysColor(tw::syscolors::BtnShadow).rgb());
}

TEST(CColorSwatchButton, CheckedOrPressedMovesTheSwatch)
{
    for (const bool pressed : { false, true }) {
        CColorSwatchButton button;
        button.resize(40, 24);
        button.SetColor(QColor(10, 200, 30));
        if (pressed) {
            button.setDown(true);
        } else {
            button.setCheckable(true);
            button.setChecked(true);
        }
        // The outline moves one pixel right and down, from (5, 5) to (6, 6) and from (34, 18) to
        // (35, 19), so its old corner is no longer black.
        EXPECT_EQ(At(button, 6, 6), qRgb(0, 0, 0)) << pressed;
        EXPECT_EQ(At(button, 35, 19), qRgb(0, 0, 0)) << pressed;
        EXPECT_NE(At(button, 5, 5), qRgb(0, 0, 0)) << pressed;
    }
}

TEST(CColorSwatchButton, AnEqualColourDoesNotRepaint)
{
    CColorSwatchButton button;
    button.resize(40, 24);
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    PaintCounter counter;
    button.installEventFilter(&counter);
    button.SetColor(QColor(Qt::black));
    EXPECT_EQ(counter.paints, 0);
    button.SetColor(QColor(Qt::red));
    // No events are processed between the call and this check, so the count reaches 1 only if
    // SetColor repaints at once.
    EXPECT_EQ(counter.paints, 1);
}

} // namespace ccolor_swatch_button_test
} // namespace tw::ui
