#pragma once
// CDspFrame: the document window of one display. Its splitter holds, in the
// normal layout, the chart pane above the grid (the chart hidden until
// shown), or in the explorer layout a 200-pixel tree pane beside the grid.
// Above the splitter sits the "Display Options" bar, hidden until the user
// shows it. The tab text is the caption without the repaint mark " *".
//
// The window refuses to close while alarm work queued for it waits: each
// queued item carries a token of the window's PendingAlarms.
// UI thread only.

#include "console/display/PendingAlarms.h"
#include "console/frame/CDocumentFrame.h"

#include <memory>

class QToolBar;
class QTreeView;

namespace tw::charts {
class CChartView;
}

namespace tw::display {

class CDspGridView;
class CDspSplitterWnd;

class CDspFrame final : public shell::CDocumentFrame {
public:
    static constexpr int kTreePaneWidth = 200;

    // `chart`: the created chart pane of the normal layout; null gives the
    // explorer layout.
    CDspFrame(std::unique_ptr<CDspGridView> grid, std::unique_ptr<charts::CChartView> chart);
    ~CDspFrame() override;

    CDspGridView& GetGridView() const { return *m_gridView; }
    // Null in the explorer layout.
    charts::CChartView* GetChartView() const { return m_chartView; }
    // Null in the normal layout and after RemoveTreePane.
    QTreeView* GetTreeView() const { return m_treeView; }
    CDspSplitterWnd& GetSplitter() const { return *m_splitter; }
    QToolBar& GetOptionsBar() const { return *m_optionsBar; }

    // The chart row's height; -1 without a chart row.
    int GetChartHeight() const;
    // A height above 0 goes to the chart row.
    void SetChartHeight(int height);
    // Deletes the tree pane; the grid takes its place.
    void RemoveTreePane();

    // For one alarm work item queued for this window.
    PendingAlarmToken AddPendingAlarm() { return m_pendingAlarms.Add(); }
    int GetPendingAlarmCount() const { return m_pendingAlarms.Count(); }

    QString TabTitle() const override;

protected:
    bool OnClosing() override;

private:
    CDspSplitterWnd* m_splitter;
    QToolBar* m_optionsBar;
    charts::CChartView* m_chartView = nullptr;
    CDspGridView* m_gridView;
    QTreeView* m_treeView = nullptr;
    PendingAlarms m_pendingAlarms;
};

} // namespace tw::display
