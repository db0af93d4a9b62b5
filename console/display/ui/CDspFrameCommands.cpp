// The display frame's command routing: which command goes to the grid view,
// the chart view or the frame, and when the frame disables it; and the
// "Display Options" bar's buttons.

#include "console/display/ui/CDspFrame.h"

#include "console/display/RefreshCountdown.h"
#include "console/display/ui/CDspGridView.h"
#include "console/display/ui/CDspSplitterWnd.h"
#include "console/display/ui/DspOptionsToolbar.h"
#include "console/frame/CommandToolBar.h"

#include <QToolBar>

#include <algorithm>
#include <array>
#include <utility>

namespace tw::display {

namespace cdsp_frame_commands {

// The commands a playback frame disables, whatever their target says.
constexpr std::array<int, 17> kPlaybackDisabled = { 32819, 32820, 32818, 32835, 32825, 32826, 32827, 33828, 33722,
    33980, 57643, 33990, 32840, 32824, 33971, 34293, 34265 };

// The chart menu's commands, all for the chart view.
constexpr std::array<int, 15> kChartCommands
    = { 34042, 34047, 34039, 34040, 34045, 34062, 34281, 34267, 34057, 34058, 34049, 34060, 34041, 34043, 34071 };
// The chart command the frame leaves to the chart view while the chart row
// is hidden.
constexpr int kChartExport = 34281;
// The chart's print commands, run with the chart pane made active.
constexpr int kChartPrint = 34039;
constexpr int kChartPrintPreview = 34040;

// The column layouts of the "&Layout" menu; not updated by the frame.
constexpr int kFirstColumnLayout = 34155;
constexpr int kLastColumnLayout = 34254;

enum Command : int {
    ID_REFRESH_START = 32819,
    ID_REFRESH_PAUSE = 32820,
    ID_REFRESH_STOP = 32818,
    ID_REFRESH_NOW = 32835,
    ID_ALARM_OFF = 32827,
    ID_FILTER_OFF = 33501,
    ID_ZOOM_IN = 32883,
    ID_ZOOM_OUT = 32884,
    ID_ZOOM_NORMAL = 32885,
    ID_ADJUST_COLUMNS = 32915,
    ID_RESIZE_COLUMNS = 32833,
    ID_CHART = 33990,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57609,
};

bool DisabledInPlayback(int command)
{
    return std::find(kPlaybackDisabled.begin(), kPlaybackDisabled.end(), command) != kPlaybackDisabled.end();
}

} // namespace cdsp_frame_commands

void CDspFrame::RouteCommands()
{
    using namespace cdsp_frame_commands;
    ui::CommandMap& commands = m_gridView->Commands();
    // A routed command: its handler, and its rule after the frame's
    // playback gate.
    const auto route = [this, &commands](int command, auto run, std::function<void(QAction&)> rule) {
        commands.OnCommand(command, this, run);
        commands.OnUpdateCommand(command, [this, command, rule = std::move(rule)](QAction& action) {
            if (m_bPlayback && DisabledInPlayback(command))
                action.setEnabled(false);
            else
                rule(action);
        });
    };
    // The three refresh states: enabled with an interval, checked while
    // their state holds.
    const auto stateRule = [this](int state) {
        return [this, state](QAction& action) {
            action.setEnabled(m_gridView->GetRefreshInterval() != 0);
            action.setCheckable(true);
            action.setChecked(m_gridView->GetRefreshState() == state);
        };
    };
    route(
        ID_REFRESH_START, [this] { m_gridView->StartRefreshCycle(); }, stateRule(kRefreshRunning));
    route(
        ID_REFRESH_PAUSE, [this] { m_gridView->PauseRefreshCycle(); }, stateRule(kRefreshPaused));
    route(
        ID_REFRESH_STOP, [this] { m_gridView->StopRefreshCycle(); }, stateRule(kRefreshStopped));
    route(
        ID_REFRESH_NOW, [this] { m_gridView->OnRefreshNow(); }, [](QAction& action) { action.setEnabled(true); });
    route(
        ID_ZOOM_IN, [this] { m_gridView->ZoomIn(); },
        [this](QAction& action) { action.setEnabled(m_gridView->CanZoomIn()); });
    route(
        ID_ZOOM_OUT, [this] { m_gridView->ZoomOut(); },
        [this](QAction& action) { action.setEnabled(m_gridView->CanZoomOut()); });
    route(
        ID_ZOOM_NORMAL, [this] { m_gridView->ZoomNormal(); },
        [this](QAction& action) { action.setEnabled(m_gridView->CanZoomNormal()); });
    // The column tracking modes: each command turns its mode on, or off
    // while it holds, and is checked while it holds.
    for (const auto& [command, mode] : { std::pair { ID_ADJUST_COLUMNS, int(CDspGridView::kSizingFitWindow) },
             std::pair { ID_RESIZE_COLUMNS, int(CDspGridView::kSizingFitContents) } }) {
        route(
            command,
            [this, mode] {
                m_gridView->SetColumnSizing(m_gridView->GetColumnSizing() == mode ? CDspGridView::kSizingNone : mode);
                m_gridView->ApplyColumnSizing();
            },
            [this, mode](QAction& action) {
                action.setEnabled(true);
                action.setCheckable(true);
                action.setChecked(m_gridView->GetColumnSizing() == mode);
            });
    }
    route(
        ID_ALARM_OFF, [this] { m_gridView->ClearAlarm(); },
        [this](QAction& action) { action.setEnabled(m_gridView->GetAlarm() != nullptr); });
    route(
        ID_FILTER_OFF, [this] { m_gridView->SetFilter(nullptr); },
        [this](QAction& action) { action.setEnabled(m_gridView->GetFilter() != nullptr); });
    route(
        ID_FILE_PRINT, [this] { PrintData(); }, [](QAction& action) { action.setEnabled(true); });
    route(
        ID_FILE_PRINT_PREVIEW, [this] { PrintPreviewData(); }, [](QAction& action) { action.setEnabled(true); });
    for (int command = kFirstColumnLayout; command <= kLastColumnLayout; ++command)
        commands.OnCommand(command, this,
            [this, command] { m_gridView->ChooseColumnLayout(m_astrLayoutNames.value(command - kFirstColumnLayout)); });
    if (m_chartView != nullptr) {
        route(
            ID_CHART, [this] { ToggleChart(); },
            [this](QAction& action) {
                action.setEnabled(true);
                action.setCheckable(true);
                action.setChecked(IsChartShown());
            });
        RouteChartCommands();
    }
}

void CDspFrame::RouteChartCommands()
{
    using namespace cdsp_frame_commands;
    ui::CommandMap& commands = m_gridView->Commands();
    for (const int command : kChartCommands) {
        if (commands.HasHandler(command))
            continue;
        commands.OnCommand(command, this, [this, command] {
            ui::CommandMap& chart = m_chartView->Commands();
            if (!chart.HasHandler(command))
                return;
            if (command == kChartPrint || command == kChartPrintPreview)
                m_chartView->setFocus();
            chart.Action(command)->trigger();
        });
        commands.OnUpdateCommand(command, [this, command](QAction& action) {
            ui::CommandMap& chart = m_chartView->Commands();
            if (command != kChartExport && !IsChartShown()) {
                action.setEnabled(false);
                return;
            }
            QAction* own = chart.Action(command);
            chart.UpdateCommandUI({ own }, true);
            action.setEnabled(own->isEnabled());
            action.setCheckable(own->isCheckable());
            action.setChecked(own->isChecked());
        });
    }
}

void CDspFrame::ToggleChart()
{
    if (m_splitter->IsChartShown())
        m_splitter->HideChart();
    else
        m_splitter->ShowChart();
}

void CDspFrame::FillOptionsBar()
{
    shell::FillCommandToolBar(*m_optionsBar, m_gridView->Commands(), DisplayOptionsToolbar(), m_texts);
}

} // namespace tw::display
