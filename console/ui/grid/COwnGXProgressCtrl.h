#pragma once
// COwnGXProgressCtrl: a percentage bar between the cell's bounds (user
// attributes 51025 and 51026) whose colour shows how full it is, captioned
// with the value ("1,234"); the caption changes colour where the bar ends.

#include "console/ui/grid/GridCellKind.h"

namespace tw::grid {

class COwnGXProgressCtrl : public GridCellKind {
public:
    using GridCellKind::GridCellKind;

    void Paint(QPainter& painter, const QStyleOptionViewItem& option, const GridCellPaint& cell) const override;
    // The caption, as the export takes it.
    static QString GetCaption(const GridStyle& style);
    QString GetExportText(const GridStyle& style) const { return GetCaption(style); }
    // TRUE: the bar's (caption's) colour: the display's own colours for the
    // cell when it gives them, else the colour table's; FALSE: the window
    // (window text) colour.
    std::uint32_t GetBarColour(const GridCellPaint& cell, bool bar) const;
    std::uint32_t GetCaptionColour(const GridCellPaint& cell, bool bar) const;
};

} // namespace tw::grid
