/*
 * Connects Qt's item view to the cell kinds. Painting, sizing, editing and mouse callbacks each
 * build a fresh GridCellPaint through CellOf, find the kind by the style's control id and pass the
 * call on. Nothing about a cell is kept between calls; the only state is the registry, which must
 * hold a kind for kEditControl before the view makes its first call.
 */
#include "console/ui/grid/GridItemDelegate.h"

#include "console/ui/ColorRef.h"
#include "console/ui/grid/GridTableModel.h"

#include <QPainter>

namespace tw::grid {

GridItemDelegate::GridItemDelegate(GridCellHost& host, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_host(host)
{
}

GridItemDelegate::~GridItemDelegate() = default;

void GridItemDelegate::Register(int control, std::unique_ptr<GridCellKind> kind)
{
    // Registering an id again destroys its former kind, so pointers taken from Kind must not
    // outlive that.
    m_kinds[control] = std::move(kind);
}

GridCellKind* GridItemDelegate::Kind(int control) const
{
    const auto it = m_kinds.find(control);
    return it == m_kinds.end() ? nullptr : it->second.get();
}

GridCellKind& GridItemDelegate::KindOf(const GridCellPaint& cell) const
{
    if (GridCellKind* kind = Kind(cell.style.control.value_or(kEditControl)))
        return *kind;
    // Dereferenced without a test: the edit kind is the required fallback.
    return *Kind(kEditControl);
}

GridCellPaint GridItemDelegate::CellOf(const QModelIndex& index, const QRect& rect, bool selected) const
{
    GridCellPaint cell;
    cell.row = GridTableModel::GridRow(index);
    cell.column = GridTableModel::GridColumn(index);
    cell.style = m_host.Model().CellStyle(cell.row, cell.column);
    cell.rect = rect;
    cell.current = m_host.IsCurrentCell(cell.row, cell.column);
    // The current cell is never painted as selected; it keeps its own colours and is marked by the
    // frame.
    cell.selected = selected && !cell.current;
    return cell;
}

void GridItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const GridCellPaint cell = CellOf(index, option.rect, option.state.testFlag(QStyle::State_Selected));
    // The highlight wins over the style's interior; with neither, the background stays as the view
    // left it.
    if (cell.selected)
        painter->fillRect(cell.rect, option.palette.highlight());
    else if (cell.style.interior)
        painter->fillRect(cell.rect, ui::FromColorRef(*cell.style.interior));
    QStyleOptionViewItem aligned = option;
    // The kinds read the alignment from the option, so the model's value goes into a copy.
    aligned.displayAlignment = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    KindOf(cell).Paint(*painter, aligned, cell);
    if (cell.current && !m_host.IsPrinting()) {
        painter->save();
        painter->setPen(QPen(Qt::black, 1));
        // A 1-pixel outline reaches one pixel past the rectangle's width and height, so an 80 by
        // 20 cell is drawn as 79 by 19 to stay inside.
        painter->drawRect(cell.rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
}

QSize GridItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const GridCellPaint cell = CellOf(index, option.rect, false);
    return KindOf(cell).SizeHint(option, cell);
}

QWidget* GridItemDelegate::createEditor(
    QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const GridCellPaint cell = CellOf(index, option.rect, false);
    QWidget* editor = KindOf(cell).CreateEditor(parent, cell);
    if (editor != nullptr)
        editor->setFont(m_host.Model().CellFont(cell.style));
    return editor;
}

void GridItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // Qt passes no option here, so the editor's own geometry stands in for the cell rectangle.
    const GridCellPaint cell = CellOf(index, editor->geometry(), false);
    KindOf(cell).SetEditorData(editor, cell);
}

void GridItemDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    const GridCellPaint cell = CellOf(index, editor->geometry(), false);
    // The kinds need a GridTableModel, so the host's model is used in place of Qt's abstract one.
    KindOf(cell).SetModelData(editor, m_host.Model(), cell);
}

void GridItemDelegate::updateEditorGeometry(
    QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

bool GridItemDelegate::editorEvent(
    QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const GridCellPaint cell = CellOf(index, option.rect, false);
    return KindOf(cell).MouseEvent(event, cell);
}

} // namespace tw::grid
