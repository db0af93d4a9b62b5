#pragma once
// CGridCheckBox: the check-box cell with a 16-pixel box; checked when the
// value reads as a number other than 0. A click in the box of an editable
// cell toggles the value between "1" and "0". A white interior is drawn in
// the window colour on screen.

#include "console/ui/grid/GridCellKind.h"

namespace tw::grid {

class CGridCheckBox : public GridCellKind {
public:
    static constexpr int kBoxSize = 16;

    using GridCellKind::GridCellKind;

    void Paint(QPainter& painter, const QStyleOptionViewItem& option, const GridCellPaint& cell) const override;
    bool MouseEvent(QEvent* event, const GridCellPaint& cell) override;
    static QRect BoxRect(const QRect& cell);
};

} // namespace tw::grid
