/*
 * Gives a cell kind its fallback behaviour: one line of text drawn from the composed style, no
 * editor, and mouse events left untaken. Both editor transfer methods act on a QLineEdit only, so
 * a kind that opens another widget must override them.
 */
#include "console/ui/grid/GridCellKind.h"

#include "console/ui/ColorRef.h"
#include "console/ui/grid/GridTableModel.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>

namespace tw::grid {

void GridCellKind::Paint(QPainter& painter, const QStyleOptionViewItem& option, const GridCellPaint& cell) const
{
    const QString text = cell.style.value.value_or(QString());
    if (text.isEmpty())
        return;
    // The delegate goes on using this painter after the kind returns, so the font and pen must not
    // leak out.
    painter.save();
    painter.setFont(Host().Model().CellFont(cell.style));
    painter.setPen(
        cell.selected ? option.palette.highlightedText().color() : ui::FromColorRef(cell.style.textColour.value_or(0)));
    const int flags = int(option.displayAlignment) | Qt::TextSingleLine;
    painter.drawText(cell.rect.adjusted(2, 0, -2, 0), flags, text);
    painter.restore();
}

// Leaves the painter changed, so a caller that needs the old font and pen must save and restore
// them itself.
void GridCellKind::PrepareText(QPainter& painter, const QStyleOptionViewItem& option, const GridCellPaint& cell) const
{
    painter.setFont(Host().Model().CellFont(cell.style));
    painter.setPen(
        cell.selected ? option.palette.highlightedText().color() : ui::FromColorRef(cell.style.textColour.value_or(0)));
}

QWidget* GridCellKind::CreateEditor(QWidget*, const GridCellPaint&) const
{
    return nullptr;
}

void GridCellKind::SetEditorData(QWidget* editor, const GridCellPaint& cell) const
{
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->setText(cell.style.value.value_or(QString()));
}

void GridCellKind::SetModelData(QWidget* editor, GridTableModel& model, const GridCellPaint& cell) const
{
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        model.EditValue(cell.row, cell.column, edit->text());
}

bool GridCellKind::MouseEvent(QEvent*, const GridCellPaint&)
{
    return false;
}

QSize GridCellKind::SizeHint(const QStyleOptionViewItem& option, const GridCellPaint& cell) const
{
    const QFontMetrics metrics(Host().Model().CellFont(cell.style));
    const QSize text = metrics.size(0, cell.style.value.value_or(QString()));
    // The 4 pixels match the 2-pixel inset on each side in Paint: text 50 wide asks for 54. The
    // height never falls below the option rectangle's.
    return QSize(text.width() + 4, std::max(text.height(), option.rect.height()));
}

// Either lock is enough, and a style that leaves the flag unset counts as editable.
bool GridCellKind::IsReadOnly(const GridCellPaint& cell) const
{
    return cell.style.readOnly.value_or(false) || Host().Model().Core().IsReadOnly();
}

} // namespace tw::grid
