#pragma once
// COwnGXComboBoxWnd: the combo-box cell of the list types: a combo box over
// the active cell with the items of the cell's choice list; editable
// ("MFC ComboBox", 52528) or a fixed list ("MFC DropDownList", 52529).

#include "console/ui/grid/GridCellKind.h"

namespace tw::grid {

class COwnGXComboBoxWnd : public GridCellKind {
public:
    COwnGXComboBoxWnd(GridCellHost& host, bool editable)
        : GridCellKind(host)
        , m_editable(editable)
    {
    }

    QWidget* CreateEditor(QWidget* parent, const GridCellPaint& cell) const override;
    void SetEditorData(QWidget* editor, const GridCellPaint& cell) const override;
    void SetModelData(QWidget* editor, GridTableModel& model, const GridCellPaint& cell) const override;

private:
    bool m_editable;
};

} // namespace tw::grid
