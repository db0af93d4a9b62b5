/*
 * Opens a cell's value in an editor bound to the style's mask. CreateEditor sets the mask before
 * SetEditorData puts the text in.
 */
#include "console/ui/grid/GridMaskedEditCell.h"

#include "console/ui/CValidatingEdit.h"

namespace tw::grid {

QWidget* GridMaskedEditCell::CreateEditor(QWidget* parent, const GridCellPaint& cell) const
{
    if (IsReadOnly(cell))
        return nullptr;
    auto* edit = new ui::CValidatingEdit(parent);
    edit->SetCharacters(ui::ValidatingMask::Characters::Grid);
    const QString mask = cell.style.mask.value_or(QString());
    // One prompt per mask character: a 5-character mask gets "_____", and no mask gives two empty
    // strings.
    edit->SetFormat(mask, QString(mask.size(), kPrompt));
    return edit;
}

void GridMaskedEditCell::SetEditorData(QWidget* editor, const GridCellPaint& cell) const
{
    if (auto* edit = qobject_cast<ui::CValidatingEdit*>(editor))
        edit->SetText(cell.style.value.value_or(QString()));
}

} // namespace tw::grid
