#pragma once
// CMyXTListCtrl: the kit's list (a table view here) that repaints itself
// whole while its scroll bar is dragged with grid lines shown, so the grid
// never tears.

#include <QTableView>

namespace tw::ui {

class CMyXTListCtrl : public QTableView {
    Q_OBJECT

public:
    explicit CMyXTListCtrl(QWidget* parent = nullptr);

    // The grid-lines extended style.
    void SetGridLines(bool on) { setShowGrid(on); }
    bool HasGridLines() const { return showGrid(); }

protected:
    void scrollContentsBy(int dx, int dy) override;
};

} // namespace tw::ui
