#pragma once
// The masked edit cell ("Masked Edit", 52535): the style's mask with the
// grid's mask characters (ValidatingMask, "T" among them), prompt "_".

#include "console/ui/grid/COwnGXEditControlNoWrap.h"

namespace tw::grid {

class GridMaskedEditCell : public COwnGXEditControlNoWrap {
public:
    static constexpr QChar kPrompt = u'_';

    using COwnGXEditControlNoWrap::COwnGXEditControlNoWrap;

    QWidget* CreateEditor(QWidget* parent, const GridCellPaint& cell) const override;
    void SetEditorData(QWidget* editor, const GridCellPaint& cell) const override;
};

} // namespace tw::grid
