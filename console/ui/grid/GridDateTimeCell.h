#pragma once
// The date-time cell ("Date Time Control with popup calendar", 52543):
// edits the value, "yyyy-MM-dd HH:mm:ss", in a date-time edit with a popup
// calendar; a value that does not read as one opens on the current time.

#include "console/ui/grid/GridCellKind.h"

namespace tw::grid {

class GridDateTimeCell : public GridCellKind {
public:
    static constexpr const char* kFormat = "yyyy-MM-dd HH:mm:ss";

    using GridCellKind::GridCellKind;

    QWidget* CreateEditor(QWidget* parent, const GridCellPaint& cell) const override;
    void SetEditorData(QWidget* editor, const GridCellPaint& cell) const override;
    void SetModelData(QWidget* editor, GridTableModel& model, const GridCellPaint& cell) const override;
};

} // namespace tw::grid
