#pragma once
// COwnGXRadioButtonEx: a row or column of radio buttons (the choice list,
// split at line ends); the value is the 0-based index of the selected one,
// none when empty. Attribute 51057 "1" lays them out in one row. A click on
// a choice of an editable cell selects it.

#include "console/ui/grid/GridCellKind.h"
#include "console/ui/grid/core/CellGeometry.h"

namespace tw::grid {

class COwnGXRadioButtonEx : public GridCellKind {
public:
    COwnGXRadioButtonEx(GridCellHost& host, bool threeD)
        : GridCellKind(host)
        , m_threeD(threeD)
    {
    }

    void Paint(QPainter& painter, const QStyleOptionViewItem& option, const GridCellPaint& cell) const override;
    bool MouseEvent(QEvent* event, const GridCellPaint& cell) override;
    QSize SizeHint(const QStyleOptionViewItem& option, const GridCellPaint& cell) const override;

private:
    QList<RadioChoiceBox> Layout(const GridCellPaint& cell, const QFontMetrics& metrics) const;

    bool m_threeD;
};

} // namespace tw::grid
