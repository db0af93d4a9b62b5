#include "console/ui/CMyXTListCtrl.h"

#include <QPaintEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace c_my_xt_list_ctrl_test {

using namespace tw::ui;

// Counts the paints of the whole viewport.
class PaintCounter final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint
            && static_cast<QPaintEvent*>(event)->rect() == static_cast<QWidget*>(watched)->rect())
            ++paints;
        return false;
    }
    int paints = 0;
};

TEST(CMyXTListCtrl, ScrollingWithTheButtonDownRepaintsAtOnceWithGridLines)
{
    for (const bool grid : { true, false }) {
        QStandardItemModel model(200, 3);
        CMyXTListCtrl list;
        list.setModel(&model);
        list.SetGridLines(grid);
        list.resize(300, 200);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        QScrollBar* bar = list.verticalScrollBar();
        // A press on the down arrow scrolls one row while the button is held.
        const QPoint arrow(bar->width() / 2, bar->height() - 3);
        // The pointer comes to the arrow first, so that what its arrival
        // repaints (after another test left it elsewhere) is not counted.
        QTest::mouseMove(bar, arrow);
        QCoreApplication::processEvents();
        PaintCounter counter;
        list.viewport()->installEventFilter(&counter);
        QTest::mousePress(bar, Qt::LeftButton, {}, arrow);
        EXPECT_GT(bar->value(), 0) << grid;
        EXPECT_EQ(counter.paints > 0, grid) << grid;
        QTest::mouseRelease(bar, Qt::LeftButton, {}, arrow);
    }
}

} // namespace c_my_xt_list_ctrl_test
