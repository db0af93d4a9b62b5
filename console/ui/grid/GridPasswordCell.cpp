/*
 * Keeps a cell's value unreadable on screen, both when drawn and while typed.
 */
#include "console/ui/grid/GridPasswordCell.h"

#include <QLineEdit>

namespace tw::grid {

QWidget* GridPasswordCell::CreateEditor(QWidget* parent, const GridCellPaint& cell) const
{
    if (IsReadOnly(cell))
        return nullptr;
    auto* edit = new QLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QString GridPasswordCell::DisplayText(const GridCellPaint& cell) const
{
    // The value's length still shows: 6 characters give "******", an empty value nothing.
    return QString(cell.style.value.value_or(QString()).size(), QLatin1Char('*'));
}

} // namespace tw::grid
