/*
 * Edits a date-time that the model keeps as text. The same kFormat shows it, parses it and writes
 * it back, so a change of format affects all three steps and the values already stored.
 */
#include "console/ui/grid/GridDateTimeCell.h"

#include "console/ui/grid/GridTableModel.h"

#include <QDateTimeEdit>

namespace tw::grid {

QWidget* GridDateTimeCell::CreateEditor(QWidget* parent, const GridCellPaint& cell) const
{
    if (IsReadOnly(cell))
        return nullptr;
    auto* edit = new QDateTimeEdit(parent);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QLatin1String(kFormat));
    return edit;
}

void GridDateTimeCell::SetEditorData(QWidget* editor, const GridCellPaint& cell) const
{
    auto* edit = qobject_cast<QDateTimeEdit*>(editor);
    if (edit == nullptr)
        return;
    const QDateTime value = QDateTime::fromString(cell.style.value.value_or(QString()), QLatin1String(kFormat));
    // A stored "2024-02-30 10:00:00" is no real date, so the editor opens on the present time, and
    // SetModelData then writes that time.
    edit->setDateTime(value.isValid() ? value : QDateTime::currentDateTime());
}

void GridDateTimeCell::SetModelData(QWidget* editor, GridTableModel& model, const GridCellPaint& cell) const
{
    if (auto* edit = qobject_cast<QDateTimeEdit*>(editor))
        model.EditValue(cell.row, cell.column, edit->dateTime().toString(QLatin1String(kFormat)));
}

} // namespace tw::grid
