/*
 * Supplies the combo box that edits a list cell: CreateEditor fills it from the choice list,
 * SetEditorData selects the cell's value, and SetModelData writes the current text back.
 */
#include "console/ui/grid/COwnGXComboBoxWnd.h"

#include "console/ui/grid/GridTableModel.h"

#include "console/ui/TypedComboBox.h"

#include <QComboBox>

namespace tw::grid {

QWidget* COwnGXComboBoxWnd::CreateEditor(QWidget* parent, const GridCellPaint& cell) const
{
    if (IsReadOnly(cell))
        return nullptr;
    auto* combo = new QComboBox(parent);
    // An editable list takes the value as typed.
    if (m_editable)
        ui::MakeTypedComboBox(combo);
    // Choices are separated by newlines; blank lines are dropped and add no empty item.
    combo->addItems(cell.style.choiceList.value_or(QString()).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    return combo;
}

void COwnGXComboBoxWnd::SetEditorData(QWidget* editor, const GridCellPaint& cell) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (combo == nullptr)
        return;
    const QString value = cell.style.value.value_or(QString());
    const int found = combo->findText(value);
    // A value missing from the list is put into the edit field of an editable combo, so that
    // writing back does not replace it with an item.
    if (found >= 0)
        combo->setCurrentIndex(found);
    else if (m_editable)
        combo->setEditText(value);
}

void COwnGXComboBoxWnd::SetModelData(QWidget* editor, GridTableModel& model, const GridCellPaint& cell) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        model.EditValue(cell.row, cell.column, combo->currentText());
}

} // namespace tw::grid
