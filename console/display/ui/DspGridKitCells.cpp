/*
 * Lets the grid kit's progress and plotter cells draw inside a view that is not a kit grid. Paint
 * picks the cell kind by control number and packs the value and bounds into the form the kit
 * expects; the kit's side can then ask back for the widget, the screen position and the format's
 * colours. Rows and columns are one higher on the kit's side than in the view's model.
 */
#include "console/display/ui/DspGridKitCells.h"

#include "console/display/CellPools.h"
#include "console/display/DspBaseFormat.h"
#include "console/display/DspColumn.h"

#include <QAbstractItemView>

namespace tw::display {

DspGridKitCells::DspGridKitCells(
    QAbstractItemView& view, const CDspBaseFormat& format, const grid::GridServices& services)
    : m_view(view)
    , m_format(format)
    , m_services(services)
{
    // Changes this object's own copy of the services, so the caller's `services` keeps its display
    // source.
    m_services.displayCells = this;
}

bool DspGridKitCells::Paint(QPainter& painter, const QStyleOptionViewItem& option, int row, int column,
    const QString& value, int control, int minimum, int maximum) const
{
    const grid::GridCellKind* kind = control == kCellControlBar ? static_cast<const grid::GridCellKind*>(&m_bar)
        : control == kCellControlLinePlotter                    ? &m_plotter
                                                                : nullptr;
    if (kind == nullptr)
        return false;
    grid::GridCellPaint cell;
    // The kit's cells count the header row and column.
    cell.row = row + 1;
    cell.column = column + 1;
    cell.rect = option.rect;
    cell.selected = option.state.testFlag(QStyle::State_Selected);
    cell.style.value = value;
    // The bounds travel as unsigned text, so a minimum of -1 is passed on as "4294967295".
    cell.style.userAttributes.insert(grid::kAttrLowerBound, QString::number(std::uint32_t(minimum)));
    cell.style.userAttributes.insert(grid::kAttrUpperBound, QString::number(std::uint32_t(maximum)));
    kind->Paint(painter, option, cell);
    return true;
}

QWidget* DspGridKitCells::HostWidget() const
{
    return &m_view;
}

QRect DspGridKitCells::CellScreenRect(int row, int column) const
{
    // Takes off the one that Paint added: kit cell (1, 1) is model index (0, 0).
    const QRect rect = m_view.visualRect(m_view.model()->index(row - 1, column - 1));
    return QRect(m_view.viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

void DspGridKitCells::LockCellPool()
{
    // The `display::` prefix matters: without it the name would find this method and call itself
    // without end.
    display::LockCellPool();
}

void DspGridKitCells::UnlockCellPool()
{
    display::UnlockCellPool();
}

std::optional<DspGridKitCells::CellColours> DspGridKitCells::Colours(int entry, int column) const
{
    const std::int32_t back = m_format.GetCellBackColour(entry, column);
    // The background decides: without one no colours are returned, even if the entry has a text
    // colour. With one, a missing text colour becomes 0.
    if (back == -1)
        return std::nullopt;
    const std::int32_t text = m_format.GetCellTextColour(entry, column);
    return CellColours { std::uint32_t(back), text == -1 ? 0U : std::uint32_t(text) };
}

} // namespace tw::display
