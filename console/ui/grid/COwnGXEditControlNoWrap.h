#pragma once
// COwnGXEditControlNoWrap: the edit cell whose inactive display keeps the
// line breaks of its value: one text line per row of the cell, word-wrapped
// when the style asks for it, else cut at the cell's edge (TextLines.h).
// The active cell edits in a line edit.

#include "console/ui/grid/GridCellKind.h"

namespace tw::grid {

class COwnGXEditControlNoWrap : public GridCellKind {
public:
    using GridCellKind::GridCellKind;

    void Paint(QPainter& painter, const QStyleOptionViewItem& option, const GridCellPaint& cell) const override;
    QWidget* CreateEditor(QWidget* parent, const GridCellPaint& cell) const override;

protected:
    // The text the inactive cell shows.
    virtual QString DisplayText(const GridCellPaint& cell) const;
    // Draws the lines of `text` into `rect`.
    void DrawTextLines(
        QPainter& painter, const QString& text, const QRect& rect, Qt::Alignment alignment, bool wordBreak) const;
};

} // namespace tw::grid
