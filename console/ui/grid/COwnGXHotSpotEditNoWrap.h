#pragma once
// COwnGXHotSpotEditNoWrap: the edit cell with a small button at its right
// end; a click on the button reports the cell's button to the grid.

#include "console/ui/grid/COwnGXEditControlNoWrap.h"

namespace tw::grid {

class COwnGXHotSpotEditNoWrap : public COwnGXEditControlNoWrap {
public:
    static constexpr int kButtonWidth = 16;

    using COwnGXEditControlNoWrap::COwnGXEditControlNoWrap;

    void Paint(QPainter& painter, const QStyleOptionViewItem& option, const GridCellPaint& cell) const override;
    bool MouseEvent(QEvent* event, const GridCellPaint& cell) override;
    static QRect ButtonRect(const QRect& cell);

protected:
    virtual void OnButton(const GridCellPaint& cell);
};

} // namespace tw::grid
