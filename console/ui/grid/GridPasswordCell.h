#pragma once
// The password cell ("Password Edit", 52537): shows one "*" per character
// and edits in a password line edit.

#include "console/ui/grid/COwnGXEditControlNoWrap.h"

namespace tw::grid {

class GridPasswordCell : public COwnGXEditControlNoWrap {
public:
    using COwnGXEditControlNoWrap::COwnGXEditControlNoWrap;

    QWidget* CreateEditor(QWidget* parent, const GridCellPaint& cell) const override;

protected:
    QString DisplayText(const GridCellPaint& cell) const override;
};

} // namespace tw::grid
