/*
 * Hides and shows one pane of a QSplitter at a time and keeps the heights under its own control.
 * HideRow records the row and its height, ShowRow puts the pane back, and the chart methods wrap
 * the two for row 0 and adjust the stretch factors. Height changes build a full list of heights
 * and end in FillRow, which lets one row absorb whatever the others leave of RowSpace.
 */
#include "console/display/ui/CDspSplitterWnd.h"

#include <QList>

namespace tw::display {

CDspSplitterWnd::CDspSplitterWnd(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent)
{
    setChildrenCollapsible(false);
}

void CDspSplitterWnd::HideRow(int row)
{
    QWidget* pane = widget(row);
    if (pane == nullptr || m_nHiddenRow != -1)
        return;
    m_nHiddenRow = row;
    // Read before the pane hides, since QSplitter reports 0 for a hidden pane.
    m_nStoredHeight = sizes().value(row);
    if (pane->isAncestorOf(focusWidget()) || pane->hasFocus()) {
        QWidget* next = widget(row + 1 < count() ? row + 1 : 0);
        if (next != nullptr && next != pane)
            next->setFocus();
    }
    pane->hide();
    setStretchFactor(row, 0);
}

void CDspSplitterWnd::ShowRow(int position)
{
    if (m_nHiddenRow == -1)
        return;
    QWidget* pane = widget(m_nHiddenRow);
    QList<int> heights = sizes();
    heights.removeAt(m_nHiddenRow);
    m_nHiddenRow = -1;
    position = qBound(0, position, int(heights.size()));
    // insertWidget moves a pane the splitter already holds, so the widgets' order matches the
    // heights list that FillRow indexes.
    if (indexOf(pane) != position)
        insertWidget(position, pane);
    // Shown before RowSpace is asked, which counts handles between shown panes only.
    pane->show();
    // The shown row takes its last height; the last other row gives it up.
    heights.insert(position, qBound(0, m_nStoredHeight, RowSpace()));
    // With 600 of space, a stored 200 and one other row at 600, the list [200, 600] becomes [200,
    // 400].
    FillRow(heights, position == heights.size() - 1 ? position - 1 : int(heights.size()) - 1);
}

void CDspSplitterWnd::StartWithChartHidden()
{
    HideRow(0);
    m_bChartShown = false;
}

void CDspSplitterWnd::ShowChart()
{
    if (m_bChartShown)
        return;
    ShowRow(0);
    m_bChartShown = true;
    // The chart row takes every change of the splitter's size.
    setStretchFactor(0, 1);
    setStretchFactor(1, 0);
    if (!m_bChartSized) {
        m_bChartSized = true;
        QList<int> heights = sizes();
        // A height of 800 gives the chart 600; the grid gets the rest less the handle.
        heights[0] = qMin(RowSpace(), (orientation() == Qt::Vertical ? height() : width()) * 3 / 4);
        FillRow(heights, 1);
    }
}

void CDspSplitterWnd::HideChart()
{
    if (!m_bChartShown)
        return;
    HideRow(0);
    m_bChartShown = false;
    setStretchFactor(1, 1);
}

int CDspSplitterWnd::GetRowHeight(int row) const
{
    const QWidget* pane = widget(row);
    if (pane == nullptr || pane->isHidden())
        return -1;
    return sizes().value(row);
}

void CDspSplitterWnd::SetRowHeight(int row, int height)
{
    const QWidget* pane = widget(row);
    if (pane == nullptr || pane->isHidden() || height <= 0)
        return;
    QList<int> heights = sizes();
    heights[row] = height;
    // The last row has none below it, so the row above takes the difference.
    FillRow(heights, row + 1 < heights.size() ? row + 1 : row - 1);
}

int CDspSplitterWnd::RowSpace() const
{
    int shown = 0;
    for (int row = 0; row < count(); ++row) {
        if (!widget(row)->isHidden())
            ++shown;
    }
    const int extent = orientation() == Qt::Vertical ? contentsRect().height() : contentsRect().width();
    return qMax(0, extent - handleWidth() * qMax(0, shown - 1));
}

void CDspSplitterWnd::FillRow(QList<int>& heights, int filler)
{
    if (filler >= 0 && filler < heights.size()) {
        int others = 0;
        for (int row = 0; row < heights.size(); ++row) {
            if (row != filler && !widget(row)->isHidden())
                others += heights[row];
        }
        heights[filler] = qMax(0, RowSpace() - others);
    }
    setSizes(heights);
}

} // namespace tw::display
