#pragma once
// DspGridKitCells: the display grid's bar (52536) and line-plotter (141)
// columns drawn by the grid kit's own cell kinds (COwnGXProgressCtrl,
// COwnGXLinePlotter). It stands in for a kit grid towards them: their host,
// and their display source, which reads the format's cell colours under
// the cell-pool lock. The format keeps no value history yet, so a plotter
// draws its grid lines only. UI thread only; the view and the format must
// outlive it.

#include "console/ui/grid/COwnGXLinePlotter.h"
#include "console/ui/grid/COwnGXProgressCtrl.h"
#include "console/ui/grid/DisplayCellSource.h"
#include "console/ui/grid/GridServices.h"
#include "console/ui/grid/GridTableModel.h"

class QAbstractItemView;

namespace tw::display {

class CDspBaseFormat;

class DspGridKitCells final : public grid::GridCellHost, public grid::DisplayCellSource {
public:
    DspGridKitCells(QAbstractItemView& view, const CDspBaseFormat& format, const grid::GridServices& services);

    // Paints the cell of a bar or line-plotter column between its bounds
    // over the background already filled; false for any other control.
    bool Paint(QPainter& painter, const QStyleOptionViewItem& option, int row, int column, const QString& value,
        int control, int minimum, int maximum) const;

    grid::GridTableModel& Model() const override { return m_model; }
    QWidget* HostWidget() const override;
    const grid::GridServices& Services() const override { return m_services; }
    bool IsCurrentCell(int, int) const override { return false; }
    void CellButtonClicked(int, int) override { }
    void CellModified(int, int) override { }
    void PostRunScript(int, int) override { }
    QRect CellScreenRect(int row, int column) const override;

    void LockCellPool() override;
    void UnlockCellPool() override;
    std::optional<grid::PlotterHistory> History(int, int) const override { return std::nullopt; }
    std::optional<CellColours> Colours(int entry, int column) const override;

private:
    QAbstractItemView& m_view;
    const CDspBaseFormat& m_format;
    grid::GridServices m_services;
    mutable grid::GridTableModel m_model;
    grid::COwnGXProgressCtrl m_bar { *this };
    grid::COwnGXLinePlotter m_plotter { *this };
};

} // namespace tw::display
