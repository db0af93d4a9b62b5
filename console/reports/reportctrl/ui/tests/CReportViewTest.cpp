/*
 * Checks that a report view creates its control in OnInitialUpdate, keeps it at the size of the
 * client area and hands it the keyboard focus.
 */
#include "console/reports/reportctrl/ui/CReportView.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace tw::reports {

TEST(CReportViewTest, TheControlIsMadeOnceAndCoversTheClientArea)
{
    CReportView view;
    view.resize(300, 200);
    EXPECT_FALSE(view.IsCreated());
    view.OnInitialUpdate();
    // A repeated update must not make a second control, so exactly one direct child is expected
    // below.
    view.OnInitialUpdate();
    EXPECT_TRUE(view.IsCreated());
    EXPECT_EQ(view.findChildren<CReportCtrl*>(Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_EQ(view.GetReportCtrl().parentWidget(), &view);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    EXPECT_EQ(view.GetReportCtrl().geometry(), view.rect());
    view.resize(420, 260);
    // Lets pending events run before the control's geometry is compared.
    QApplication::processEvents();
    EXPECT_EQ(view.GetReportCtrl().geometry(), QRect(0, 0, 420, 260));
    view.setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(view.GetReportCtrl().hasFocus());
    EXPECT_TRUE(view.GetReportCtrl().HasFocus());
}

} // namespace tw::reports
