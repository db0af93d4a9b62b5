#pragma once
// CDspSplitterWnd: the display window's splitter. In the normal layout it
// holds the chart pane in row 0 above the grid in row 1; in the explorer
// layout the tree beside the grid. One row can be hidden and shown again: a
// hidden row's pane stays alive, and its last height comes back with it.
//
// The chart operations assume the normal layout. The first time the chart
// shows it takes three quarters of the splitter's height; while it shows,
// the splitter's growth and shrinking go to the chart row, so the grid keeps
// its height. UI thread only.

#include <QSplitter>

namespace tw::display {

class CDspSplitterWnd final : public QSplitter {
public:
    explicit CDspSplitterWnd(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Hides the pane at `row`; when it held the focus, the next row's pane
    // (wrapping to row 0) takes it.
    void HideRow(int row);
    // Shows the hidden pane again at `position` with its last height.
    void ShowRow(int position);
    // True when no row is hidden.
    bool AllRowsShown() const { return m_nHiddenRow == -1; }
    int HiddenRow() const { return m_nHiddenRow; }

    void StartWithChartHidden();
    void ShowChart();
    void HideChart();
    bool IsChartShown() const { return m_bChartShown; }

    // The current height (width for a horizontal splitter) of a shown row;
    // -1 when there is no such row.
    int GetRowHeight(int row) const;
    // Gives a shown row that height; the row below takes the difference.
    void SetRowHeight(int row, int height);

private:
    // The rows' space: the splitter's extent less the handles between the
    // shown rows.
    int RowSpace() const;
    // Sets the heights, the filler row taking the rows' space the others
    // leave.
    void FillRow(QList<int>& heights, int filler);

    int m_nHiddenRow = -1;
    int m_nStoredHeight = 0;
    bool m_bChartShown = true;
    bool m_bChartSized = false;
};

} // namespace tw::display
