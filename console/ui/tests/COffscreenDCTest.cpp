/*
 * Checks that painting goes to a buffer first, in the target's coordinates, and is copied when the
 * object is destroyed. An empty box gets no buffer, and the given painter is used directly. The
 * inner blocks set the order: the offscreen object ends before its painter, and both before the
 * target is read.
 */
#include "console/ui/COffscreenDC.h"

#include <QImage>

#include <gtest/gtest.h>

namespace tw::ui {
namespace coffscreen_dc_test {

TEST(COffscreenDC, PaintsInTheTargetsCoordinatesAndCopiesTheBoxWhenDone)
{
    QImage target(40, 40, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        QPainter painter(&target);
        COffscreenDC offscreen(painter, QRect(10, 10, 20, 20));
        // Nothing reaches the target before the end.
        offscreen.painter().fillRect(QRect(0, 0, 40, 40), Qt::blue);
        // This is 5, 5 within the box, yet it must arrive at 15, 15.
        offscreen.painter().fillRect(QRect(15, 15, 2, 2), Qt::red);
        EXPECT_EQ(target.pixel(20, 20), qRgb(255, 255, 255));
    }
    EXPECT_EQ(target.pixel(10, 10), qRgb(0, 0, 255));
    EXPECT_EQ(target.pixel(29, 29), qRgb(0, 0, 255));
    EXPECT_EQ(target.pixel(15, 15), qRgb(255, 0, 0));
    // Outside the box the target keeps what it had.
    EXPECT_EQ(target.pixel(9, 9), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(30, 30), qRgb(255, 255, 255));
}

TEST(COffscreenDC, AnEmptyBoxPaintsOnTheTarget)
{
    QImage target(4, 4, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        QPainter painter(&target);
        COffscreenDC offscreen(painter, QRect());
        EXPECT_EQ(&offscreen.painter(), &painter);
    }
}

} // namespace coffscreen_dc_test
} // namespace tw::ui
