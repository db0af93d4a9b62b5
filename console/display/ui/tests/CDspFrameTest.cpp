// The display window's two layouts, its hidden options bar, its tab text and
// its refusal to close while alarm work waits.

#include "console/display/ui/CDspFrame.h"

#include "console/charts/ui/CChartView.h"
#include "console/core/Branding.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/definitions/tests/FixedClock.h"
#include "console/display/DisplayService.h"
#include "console/display/tests/DisplayTestData.h"
#include "console/display/ui/CDspGridView.h"
#include "console/display/ui/CDspSplitterWnd.h"
#include "console/frame/CCommandTexts.h"
#include "console/settings/tests/LocalSettings.h"

#include <QApplication>
#include <QToolBar>
#include <QTreeView>

#include <gtest/gtest.h>

namespace tw::display {
namespace cdsp_frame_test {

// Gives m_services the branding it needs as fixed strings, so a chart view can be made here.
class ProductName final : public BrandingNames {
public:
    QString GetProduct() const override { return QStringLiteral("Tarnwell Console"); }
    QString GetReseller() const override { return QStringLiteral("QUENRA"); }
};

class CDspFrameTest : public ::testing::Test {
protected:
    CDspFrameTest() { test::SetUpGeneric(m_format, m_definition); }

    // With explorer false a created chart view is moved into the frame, and with true the chart
    // pointer stays null, which is how the frame is told to lay out a tree beside the grid. The
    // tests hold the frame as a local, so it is destroyed before the fixture members it was built
    // from.
    std::unique_ptr<CDspFrame> Make(bool explorer)
    {
        std::unique_ptr<charts::CChartView> chart;
        if (!explorer) {
            chart = std::make_unique<charts::CChartView>(m_services);
            // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a
            // function that returns one.
            EXPECT_TRUE(chart->Create());
        }
        auto frame = std::make_unique<CDspFrame>(std::make_unique<CDspGridView>(m_format, m_displays,
                                                     CDspGridView::UserActivity(), std::chrono::milliseconds(250)),
            std::move(chart), m_boxes, m_texts);
        // The tests read real widths and heights, so the window needs a size, a show and a round
        // of events before it is handed out.
        frame->resize(800, 600);
        frame->show();
        QApplication::processEvents();
        return frame;
    }

    settings::test::LocalSettings m_settings;
    tw::test::RecordedBoxes m_boxes;
    ProductName m_branding;
    definitions::test::FixedClock m_clock { QDateTime::fromSecsSinceEpoch(1'700'000'000) };
    // Built from the four members above it, which must stay declared before it because members are
    // initialised in that order.
    charts::ChartViewServices m_services { m_settings.store, m_boxes, m_branding, m_clock };
    customdisplay::CCusDspDef m_definition = test::MakeDefinition({ { "NA", "Name" } });
    CDspGenericFormat m_format;
    DisplayService m_displays;
    shell::CCommandTexts m_texts;
};

TEST_F(CDspFrameTest, NormalLayoutStartsWithTheGridAlone)
{
    const auto frame = Make(false);
    ASSERT_NE(frame->GetChartView(), nullptr);
    EXPECT_EQ(frame->GetTreeView(), nullptr);
    EXPECT_EQ(frame->GetSplitter().orientation(), Qt::Vertical);
    EXPECT_FALSE(frame->GetSplitter().IsChartShown());
    EXPECT_TRUE(frame->GetChartView()->isHidden());
    EXPECT_TRUE(frame->GetGridView().isVisible());
    EXPECT_EQ(frame->GetChartHeight(), 0);
    EXPECT_TRUE(frame->GetOptionsBar().isHidden());
    EXPECT_EQ(frame->GetOptionsBar().windowTitle(), QStringLiteral("Display Options"));

    frame->GetSplitter().ShowChart();
    QApplication::processEvents();
    // Three quarters in whole pixels, multiplied before dividing: a splitter 501 high gives 1503 /
    // 4 = 375.
    EXPECT_EQ(frame->GetChartHeight(), frame->GetSplitter().height() * 3 / 4);
    frame->SetChartHeight(150);
    QApplication::processEvents();
    EXPECT_EQ(frame->GetChartHeight(), 150);
    // Zero is ignored and does not hide the chart, so the 150 set before still holds.
    frame->SetChartHeight(0);
    EXPECT_EQ(frame->GetChartHeight(), 150);
}

TEST_F(CDspFrameTest, ExplorerLayoutHasTheTreeBesideTheGrid)
{
    const auto frame = Make(true);
    EXPECT_EQ(frame->GetChartView(), nullptr);
    ASSERT_NE(frame->GetTreeView(), nullptr);
    EXPECT_EQ(frame->GetSplitter().orientation(), Qt::Horizontal);
    EXPECT_EQ(frame->GetTreeView()->width(), CDspFrame::kTreePaneWidth);
    // -1 says that there is no chart at all, where 0 in the other layout means a chart that is
    // hidden.
    EXPECT_EQ(frame->GetChartHeight(), -1);
    frame->RemoveTreePane();
    QApplication::processEvents();
    EXPECT_EQ(frame->GetTreeView(), nullptr);
    EXPECT_EQ(frame->GetSplitter().count(), 1);
    EXPECT_EQ(frame->GetGridView().width(), frame->GetSplitter().width());
}

TEST_F(CDspFrameTest, TabTextDropsTheRepaintMark)
{
    const auto frame = Make(false);
    frame->setWindowTitle(QStringLiteral("Disks (srv1) *"));
    EXPECT_EQ(frame->TabTitle(), QStringLiteral("Disks (srv1)"));
}

TEST_F(CDspFrameTest, ClosesOnlyWhenNoAlarmWorkWaits)
{
    const auto frame = Make(false);
    // The token holds the frame open: the count stays at 1 and close() returns false until Release
    // gives it back.
    PendingAlarmToken item = frame->AddPendingAlarm();
    EXPECT_EQ(frame->GetPendingAlarmCount(), 1);
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    item.Release();
    EXPECT_TRUE(frame->close());
}

} // namespace cdsp_frame_test
} // namespace tw::display
