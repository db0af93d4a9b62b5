// Display windows in the real main frame: the display template opens a
// custom display once, in the normal or the explorer layout, each with its
// own window slot; the frame routes the display menu's commands, prints,
// places itself, and restores and saves its state.

#include "console/core/tests/LogCapture.h"
#include "console/display/CSavedDisplay.h"
#include "console/display/DspBaseFormat.h"
#include "console/display/DspColumn.h"
#include "console/display/tests/DisplayTestData.h"
#include "console/display/ui/CDspDocTemplate.h"
#include "console/display/ui/CDspFrame.h"
#include "console/display/ui/CDspGridView.h"
#include "console/display/ui/CDspSplitterWnd.h"
#include "console/display/ui/DspGridKitCells.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/settings/CSettingsStore.h"
#include "console/shell/SessionStatus.h"
#include "console/shell/SingleInstance.h"
#include "console/shell/tests/MainFrameFixture.h"

#include <QApplication>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace tw::display {
namespace display_window_test {

using customdisplay::CCusDspDef;

class DisplayWindowTest : public shell::test::MainFrameFixture {
protected:
    void SetUp() override
    {
        MainFrameFixture::SetUp();
        ASSERT_TRUE(m_slots.isValid());
        m_frame = MakeFrame();
        m_frame->resize(1200, 900);
        m_frame->show();
        m_template = std::make_unique<CDspDocTemplate>(
            *m_frame, m_services, m_absent, CDspGridView::UserActivity(), std::chrono::milliseconds(0), m_slots.path());
    }

    void TearDown() override
    {
        m_frame->Windows().CloseAll();
        m_template.reset();
        m_frame.reset();
    }

    // A definition of two columns, refreshed every 30 seconds.
    static CCusDspDef Definition(const QString& title, const QStringList& preScript = {})
    {
        CCusDspDef made = test::MakeDefinition({ { "NA", "Name" }, { "SZ", "Size", 1 } });
        made.SetTitle(title);
        made.SetRefreshInterval(30);
        made.SetPreScript(preScript);
        return made;
    }

    CDspFrame* Open(const CCusDspDef& definition)
    {
        CDspFrame* frame = m_template->OpenCustomDisplay(definition, definition);
        QApplication::processEvents();
        return frame;
    }

    // The enabled state the frame's menus would show for the command.
    bool Enabled(int command)
    {
        QAction* action = m_frame->Router().Bars().Action(command);
        m_frame->Router().UpdateCommands({ action });
        return action->isEnabled();
    }

    QTemporaryDir m_slots;
    std::unique_ptr<shell::CMainFrame> m_frame;
    std::unique_ptr<CDspDocTemplate> m_template;
};

TEST_F(DisplayWindowTest, ACustomDisplayOpensOnceWithItsSplitterAndHiddenOptionsBar)
{
    const CCusDspDef definition = Definition(QStringLiteral("Disks"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") });
    CDspFrame* frame = Open(definition);
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(frame->GetChartView(), nullptr);
    EXPECT_EQ(frame->GetTreeView(), nullptr);
    EXPECT_FALSE(frame->GetSplitter().IsChartShown());
    EXPECT_FALSE(frame->GetOptionsBar().isVisible());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Disks"));
    const QList<shell::OpenWindow> open = m_frame->Windows().Windows(shell::WindowKind::Display);
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open.front().definition, QStringLiteral("Disks"));
    EXPECT_EQ(open.front().commands, &frame->GetGridView().Commands());
    // The view kept the definition's interval and its two columns beside
    // the agent column.
    EXPECT_EQ(frame->GetGridView().GetRefreshInterval(), 30U);
    EXPECT_EQ(frame->GetGridView().Model().columnCount(), 3);

    // Opening it again activates the open window and makes none.
    Open(Definition(QStringLiteral("Other"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    EXPECT_EQ(Open(definition), frame);
    EXPECT_EQ(m_frame->Windows().Windows(shell::WindowKind::Display).size(), 2);
    EXPECT_EQ(m_frame->MdiClient()->activeSubWindow(), frame->parentWidget());

    // "RegisteredMessage::DspOptions" shows the bar and hides it again.
    const auto options = shell::MessageRegistry::type(shell::RegisteredMessage::DspOptions);
    {
        shell::RegisteredMessageEvent event(options, 0, 0);
        QCoreApplication::sendEvent(frame, &event);
    }
    EXPECT_TRUE(frame->GetOptionsBar().isVisible());
    {
        shell::RegisteredMessageEvent event(options, 0, 0);
        QCoreApplication::sendEvent(frame, &event);
    }
    EXPECT_FALSE(frame->GetOptionsBar().isVisible());
}

TEST_F(DisplayWindowTest, TheExplorerLayoutShowsTheTreeAndLeavesNoChartCommandToTheFrame)
{
    CDspFrame* frame = Open(Definition(
        QStringLiteral("Tree"), { QStringLiteral("# {{LAYOUT=EXPLORER"), QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetTreeView(), nullptr);
    EXPECT_EQ(frame->GetChartView(), nullptr);
    EXPECT_EQ(frame->GetTreeView()->width(), CDspFrame::kTreePaneWidth);
    for (const int command : { 33990, 34042, 34047, 34039, 34040, 34045, 34062, 34057, 34049 })
        EXPECT_FALSE(Enabled(command)) << command;
    // "E&xport" is the one chart command the frame does not decide.
    EXPECT_FALSE(frame->Commands().HasHandler(34281));
    EXPECT_TRUE(Open(Definition(QStringLiteral("Plain"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }))
                    ->Commands()
                    .HasHandler(34281));
}

TEST_F(DisplayWindowTest, TheChartCommandShowsTheChartAndAPlaybackFrameDisablesItsList)
{
    CDspFrame* frame = Open(Definition(QStringLiteral("Disks"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(Enabled(32883));
    EXPECT_TRUE(Enabled(33990));
    EXPECT_EQ(m_frame->Router().Execute(33990), shell::CommandRouter::Outcome::Ran);
    EXPECT_TRUE(frame->IsChartShown());
    EXPECT_EQ(m_frame->Router().Execute(33990), shell::CommandRouter::Outcome::Ran);
    EXPECT_FALSE(frame->IsChartShown());

    QWidget playback;
    frame->SetPlaybackDialog(&playback);
    for (const int command : { 32819, 32820, 32818, 32835, 32825, 32826, 32827, 33828, 33722, 33980, 57643, 33990,
             32840, 32824, 33971, 34293, 34265 })
        EXPECT_FALSE(Enabled(command)) << command;
    EXPECT_TRUE(Enabled(32883));
    EXPECT_EQ(m_frame->Router().Execute(33990), shell::CommandRouter::Outcome::Disabled);
}

TEST_F(DisplayWindowTest, TheOptionsBarHoldsTheDisplayButtonsWithTheConsolesTooltips)
{
    CDspFrame* frame = Open(Definition(QStringLiteral("Disks"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(frame, nullptr);
    QList<int> commands;
    int separators = 0;
    for (const QAction* action : frame->GetOptionsBar().actions()) {
        if (action->isSeparator())
            ++separators;
        else
            commands << ui::CommandMap::CommandOf(action);
    }
    EXPECT_EQ(commands, (QList<int> { 32819, 32820, 32818, 33792, 33629, 33871, 32915, 32833, 33990, 33844 }));
    EXPECT_EQ(separators, 3);
    ui::CommandMap& map = frame->Commands();
    EXPECT_EQ(map.Action(33990)->toolTip(),
        m_services.commandTexts().GetToolTipText(33990, QStringLiteral("Show or hide the display's chart\nChart")));
    EXPECT_FALSE(map.Action(32819)->icon().isNull());
}

TEST_F(DisplayWindowTest, PrintAsksWithTheChartShownAndPrintsTheDataToAFile)
{
    CDspFrame* frame = Open(Definition(QStringLiteral("Disks"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(frame, nullptr);
    int printed = 0;
    QString output;
    frame->SetPrinterSetup([&](QPrinter& printer, QWidget*) {
        output = m_slots.filePath(QStringLiteral("print-%1.pdf").arg(++printed));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output);
        return true;
    });
    struct Case {
        bool chart;
        std::optional<BoxAnswer> answer;
        bool prints;
    };
    const Case cases[] = {
        { false, std::nullopt, true },
        { true, BoxAnswer::Yes, true },
        { true, BoxAnswer::Cancel, false },
        { true, BoxAnswer::No, false },
    };
    tw::test::LogCapture log(m_services.diagnosticLog());
    for (const Case& item : cases) {
        if (item.chart != frame->IsChartShown())
            m_frame->Router().Execute(33990);
        m_boxes.Clear();
        if (item.answer)
            m_boxes.Answer({ *item.answer });
        const int before = printed;
        EXPECT_EQ(m_frame->Router().Execute(57607), shell::CommandRouter::Outcome::Ran);
        if (item.answer) {
            EXPECT_EQ(m_boxes.boxes(),
                QStringList { QStringLiteral(
                    "question:Print data?|Do you want to print the display data instead of the chart?") });
            ASSERT_EQ(m_boxes.asked().size(), 1);
            EXPECT_TRUE(m_boxes.asked().front().cancel);
        } else {
            EXPECT_TRUE(m_boxes.boxes().isEmpty());
        }
        EXPECT_EQ(printed, before + (item.prints ? 1 : 0));
        if (item.prints) {
            EXPECT_GT(QFileInfo(output).size(), 0);
        }
    }
    // No hands over to the chart's printing, which this build lacks.
    EXPECT_EQ(log.WithTitle(QStringLiteral("Print")).size(), 1U);

    // The preview asks the same question and shows the data.
    bool previewed = false;
    auto* closer = new QTimer(frame);
    QObject::connect(closer, &QTimer::timeout, closer, [closer, &previewed] {
        if (auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
            previewed = true;
            preview->reject();
            closer->deleteLater();
        }
    });
    closer->start(20);
    m_boxes.Clear();
    m_boxes.Answer({ BoxAnswer::Yes });
    EXPECT_EQ(m_frame->Router().Execute(57609), shell::CommandRouter::Outcome::Ran);
    EXPECT_TRUE(previewed);
    EXPECT_EQ(m_boxes.boxes().size(), 1);
}

TEST_F(DisplayWindowTest, EachDisplayHoldsItsOwnWindowSlotAndNoFreeSlotOpensNothing)
{
    CDspFrame* first = Open(Definition(QStringLiteral("One"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    // A second console of the user takes its slots from the same folder.
    CDspDocTemplate otherConsole(
        *m_frame, m_services, m_absent, CDspGridView::UserActivity(), std::chrono::milliseconds(0), m_slots.path());
    CDspFrame* second
        = otherConsole.OpenCustomDisplay(Definition(QStringLiteral("Two"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }),
            Definition(QStringLiteral("Two"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetGridView().GetWindowIndex(), 0);
    EXPECT_EQ(second->GetGridView().GetWindowIndex(), 1);
    EXPECT_EQ(m_services.sessionStatus().GetWindows().size(), 2U);

    // The test holds every other slot.
    std::vector<std::unique_ptr<CSingleInstance>> held;
    for (int slot = 2; slot < CSingleInstance::kIndexCount; ++slot) {
        held.push_back(std::make_unique<CSingleInstance>(m_slots.path()));
        ASSERT_EQ(held.back()->AcquireIndex(), slot);
    }
    m_boxes.Clear();
    EXPECT_EQ(Open(Definition(QStringLiteral("Three"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") })), nullptr);
    EXPECT_EQ(m_boxes.boxes(),
        QStringList { QStringLiteral(
            "error:Open Display|The display \"Three\" cannot open: all 250 display window slots are in use.") });
    EXPECT_EQ(m_frame->Windows().Windows(shell::WindowKind::Display).size(), 2);

    // A closed display gives its slot and session entry back.
    EXPECT_TRUE(m_frame->Windows().Close(first));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_services.sessionStatus().GetWindows().size(), 1U);
    CDspFrame* third = Open(Definition(QStringLiteral("Three"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetGridView().GetWindowIndex(), 0);
}

TEST_F(DisplayWindowTest, ADisplayThatNeedsTheParametersDialogLogsAndCloses)
{
    tw::test::LogCapture log(m_services.diagnosticLog());
    CDspFrame* frame
        = m_template->OpenCustomDisplay(Definition(QStringLiteral("Asks")), Definition(QStringLiteral("Asks")));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(m_frame->Windows().Windows(shell::WindowKind::Display).size(), 1);
    QApplication::processEvents();
    EXPECT_TRUE(m_frame->Windows().Windows(shell::WindowKind::Display).isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_services.sessionStatus().GetWindows().empty());
    EXPECT_EQ(log.WithTitle(QStringLiteral("Asks")).size(), 1U);
}

TEST_F(DisplayWindowTest, OptPosnPlacesTheFrameAtTheTopLeftCascadedUnlessNoChange)
{
    CDspFrame* frame = Open(Definition(QStringLiteral("Disks"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(frame, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(frame->parentWidget());
    ASSERT_NE(sub, nullptr);
    sub->setGeometry(300, 200, 400, 300);
    const auto optPosn = shell::MessageRegistry::type(shell::RegisteredMessage::OptPosn);
    {
        shell::RegisteredMessageEvent event(optPosn, 2, 1);
        QCoreApplication::sendEvent(frame, &event);
    }
    EXPECT_EQ(sub->geometry(), QRect(300, 200, 400, 300));
    {
        shell::RegisteredMessageEvent event(optPosn, 0, 0);
        QCoreApplication::sendEvent(frame, &event);
    }
    EXPECT_EQ(sub->geometry(), QRect(0, 0, 400, 300));
    {
        shell::RegisteredMessageEvent event(optPosn, 2, 0);
        QCoreApplication::sendEvent(frame, &event);
    }
    EXPECT_EQ(sub->pos().x(), sub->pos().y());
    EXPECT_GT(sub->pos().x(), 0);
    EXPECT_EQ(sub->size(), QSize(400, 300));
}

TEST_F(DisplayWindowTest, ASavedDisplayRestoresTheDisplayAndSaveStateGivesTheFieldsBack)
{
    CDspFrame* frame = Open(Definition(QStringLiteral("Disks"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    test::Reply(static_cast<CDspGenericFormat&>(view.GetFormat()), 1, QStringLiteral("a1"),
        test::Lines({ "NA : b", "SZ : 2", "@", "NA : a", "SZ : 9", "@" }));

    using Field = CSavedDisplay::Field;
    struct Case {
        QList<int> fields;
        int zoom;
        std::int64_t interval;
        bool sorted;
        int expectedZoom;
        std::uint32_t expectedInterval;
    };
    const Case cases[] = {
        // Field 8 without field 10: no sort; a zoom outside the table is ignored.
        { { Field::RefreshInterval, Field::Agents, Field::Title, Field::SortColumn, Field::Zoom }, 110, 45, false, 100,
            45 },
        // Sort column and direction both set: the sort applies; the interval is capped.
        { { Field::RefreshInterval, Field::Agents, Field::Title, Field::SortColumn, Field::Zoom, Field::SortDirection },
            120, 1'500'000, true, 120, 999'999 },
    };
    for (const Case& item : cases) {
        CSavedDisplay saved;
        for (const int field : item.fields)
            saved.SetOption(field, true);
        saved.SetDisplayType(CDspGridView::kCustom);
        saved.SetTitle(QStringLiteral("Disks"));
        saved.SetAgentsText({ QStringLiteral("a1"), QStringLiteral("a2") });
        saved.SetZoom(item.zoom);
        saved.SetRefreshInterval(item.interval);
        saved.SetSortColumn(QStringLiteral("Name"));
        saved.SetSortDescending(true);
        view.ZoomNormal();
        view.RestoreState(saved, nullptr);
        EXPECT_EQ(view.GetZoom(), item.expectedZoom) << saved.GetOptionMask().toStdString();
        EXPECT_EQ(view.GetRefreshInterval(), item.expectedInterval);
        EXPECT_EQ(view.GetAgents(), saved.GetAgentsText());
        const DspSortColumn sort = view.GetFormat().FindSortColumn();
        EXPECT_EQ(sort.title == QStringLiteral("Name") && sort.descending, item.sorted);
    }

    CSavedDisplay back;
    view.SaveState(back);
    EXPECT_EQ(back.GetOptionMask(), QString(CSavedDisplay::kOptionCount, u'1'));
    EXPECT_EQ(back.GetDisplayType(), CDspGridView::kCustom);
    EXPECT_EQ(back.GetAgentsText(), (QStringList { QStringLiteral("a1"), QStringLiteral("a2") }));
    EXPECT_EQ(back.GetRefreshInterval(), 999'999);
    EXPECT_EQ(back.GetZoom(), 120);
    EXPECT_EQ(back.GetSortColumn(), QStringLiteral("Name"));
    EXPECT_TRUE(back.GetSortDescending());
    EXPECT_EQ(back.GetTitle(), QStringLiteral("Disks"));
    EXPECT_TRUE(back.GetColumnLayout().contains(QStringLiteral("Name")));
    EXPECT_TRUE(back.GetColumnLayout().contains(QStringLiteral("Size")));
    EXPECT_EQ(back.GetCustomDisplay().GetTitle(), QStringLiteral("Disks"));
    EXPECT_EQ(back.GetColumnWidths().size(), view.Model().columnCount());

    // Restoring what was saved gives the same fields once more.
    view.RestoreState(back, nullptr);
    CSavedDisplay again;
    view.SaveState(again);
    EXPECT_EQ(again.GetAgentsText(), back.GetAgentsText());
    EXPECT_EQ(again.GetRefreshInterval(), back.GetRefreshInterval());
    EXPECT_EQ(again.GetSortColumn(), back.GetSortColumn());
    EXPECT_EQ(again.GetSortDescending(), back.GetSortDescending());
    EXPECT_EQ(again.GetColumnLayout(), back.GetColumnLayout());
    EXPECT_EQ(again.GetColumnWidths(), back.GetColumnWidths());
}

} // namespace display_window_test
} // namespace tw::display

namespace tw::display {
namespace display_window_test {

TEST_F(DisplayWindowTest, BarAndLinePlotterColumnsArePaintedByTheGridKitsCells)
{
    CDspFrame* frame = Open(Definition(QStringLiteral("Disks"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(frame, nullptr);
    const DspGridKitCells* kit = frame->GetGridView().KitCells();
    ASSERT_NE(kit, nullptr);
    const auto paint = [kit](int control, const QString& value, int minimum, int maximum, bool& painted) {
        QImage image(200, 24, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        painted = kit->Paint(painter, option, 0, 1, value, control, minimum, maximum);
        return image;
    };
    bool painted = true;
    const QImage text = paint(kCellControlText, QStringLiteral("50"), 0, 100, painted);
    EXPECT_FALSE(painted);
    EXPECT_EQ(text.pixel(5, 2), QColor(Qt::white).rgb());

    // Half a bar: its colour on the left, the window's on the right.
    const QImage bar = paint(kCellControlBar, QStringLiteral("50"), 0, 100, painted);
    EXPECT_TRUE(painted);
    EXPECT_NE(bar.pixel(5, 2), bar.pixel(195, 2));

    // A plotter without history draws its grid lines.
    const QImage plotter = paint(kCellControlLinePlotter, QStringLiteral("7"), 0, 10, painted);
    EXPECT_TRUE(painted);
    bool lines = false;
    for (int x = 0; x < plotter.width() && !lines; ++x)
        lines = plotter.pixel(x, 12) != QColor(Qt::white).rgb();
    EXPECT_TRUE(lines);
}

} // namespace display_window_test
} // namespace tw::display

namespace tw::display {
namespace display_window_test {

TEST_F(DisplayWindowTest, TheIntervalAndScheduledStartComeFromTheDisplaysSettingsKeys)
{
    // "Refresh Interval <library tag> <title> <type>": no tag, so two blanks.
    settings::CSettingsStore& store = m_services.settingsStore();
    store.SetInt(QStringLiteral("Refresh Interval  Disks 2"), 1'200'000);
    const std::int64_t now = m_clock.now().toSecsSinceEpoch();
    store.SetInt(QStringLiteral("Refresh Start Time  Disks 2"), std::int32_t(now - 2'500'000));
    CDspFrame* frame = Open(Definition(QStringLiteral("Disks"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(frame, nullptr);
    const CDspGridView& view = frame->GetGridView();
    EXPECT_EQ(view.GetRefreshInterval(), 999'999U);
    EXPECT_EQ(view.GetScheduledStart(), now - 2'500'000 + 3 * 999'999);

    // With an interval of 0 the stored start cannot move: it is dropped.
    tw::test::LogCapture log(m_services.diagnosticLog());
    store.SetInt(QStringLiteral("Refresh Interval  Stopped 2"), 0);
    store.SetInt(QStringLiteral("Refresh Start Time  Stopped 2"), std::int32_t(now - 10));
    CDspFrame* stopped = Open(Definition(QStringLiteral("Stopped"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }));
    ASSERT_NE(stopped, nullptr);
    EXPECT_EQ(stopped->GetGridView().GetRefreshInterval(), 0U);
    EXPECT_EQ(stopped->GetGridView().GetScheduledStart(), 0);
    EXPECT_EQ(log.WithTitle(QStringLiteral("Stopped")).size(), 1U);
}

} // namespace display_window_test
} // namespace tw::display
