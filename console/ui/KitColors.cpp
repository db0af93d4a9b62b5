/*
 * Answers the classic colours by passing each index straight to SysColor, through one shared table
 * without state.
 */
#include "console/ui/KitColors.h"

#include "console/ui/SysColor.h"

namespace tw::ui {

namespace {

class ClassicTable final : public KitColors {
public:
    QColor GetColor(int index) const override { return SysColor(index); }
};

} // namespace

const KitColors& ClassicKitColors()
{
    static const ClassicTable table;
    return table;
}

} // namespace tw::ui
