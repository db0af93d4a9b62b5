#pragma once
// COwnGXBrowseEditNoWrap: the browse cell of input fields. Its button, and
// on a read-only cell a click or double-click on the text, runs Browse: the
// dialog of the field's type (user attribute 3) opens, and its result
// becomes the cell's shown text (attribute 1 and the value) and its value
// for scripts (attribute 4). Only "Password (create)" cells take typing.
// After a choice in a list of type 11, 26 or 27 the grid gets RunScript.

#include "console/ui/grid/COwnGXHotSpotEditNoWrap.h"

namespace tw::grid {

class COwnGXBrowseEditNoWrap : public COwnGXHotSpotEditNoWrap {
public:
    using COwnGXHotSpotEditNoWrap::COwnGXHotSpotEditNoWrap;

    // Field types the cell treats apart.
    static constexpr unsigned kPasswordCreate = 13;
    static constexpr unsigned kFileOpen = 14;
    static constexpr unsigned kFolder = 17;
    static constexpr unsigned kFileSave = 22;
    static constexpr unsigned kEditableList = 23;
    static constexpr unsigned kColourPicker = 25;
    static constexpr unsigned kSingleSelect = 26;
    static constexpr unsigned kMultiSelectColumn = 27;
    static constexpr unsigned kEditableListNoWrap = 28;
    static constexpr unsigned kMultiSelect = 11;

    QWidget* CreateEditor(QWidget* parent, const GridCellPaint& cell) const override;
    bool MouseEvent(QEvent* event, const GridCellPaint& cell) override;

    // Runs the dialog of the cell's type and stores its result.
    void Browse(int row, int column);

protected:
    void OnButton(const GridCellPaint& cell) override;
};

} // namespace tw::grid
