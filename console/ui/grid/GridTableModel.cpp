/*
 * Serves the cells of a GridCore to Qt views and reports changes to them in the signals they
 * expect. Reads turn an index into a core cell; colours, fonts and cell kinds come from the
 * composed style with banding laid over it. Writes go to the core first and are signalled
 * afterwards, while row and column changes are bracketed by begin and end calls. Undo keeps copies
 * of the whole core: the outermost BeginTransaction takes one, the matching EndTransaction
 * compares it with the result and pushes both as a step, and Restore puts either back.
 */
#include "console/ui/grid/GridTableModel.h"

#include "console/ui/ColorRef.h"
#include "console/ui/grid/GridCellKind.h"
#include "console/ui/grid/GridFonts.h"
#include "console/ui/grid/core/GridAppearance.h"
#include "console/ui/grid/core/GridArithmetic.h"

#include "platform/syscolors/SysColors.h"

#include <QColor>
#include <QUndoCommand>

namespace tw::grid {

namespace GridTableModelDetail {

// Anything but centre or right gives left, and anything but centre or bottom gives top, so the
// result always has one horizontal and one vertical flag.
Qt::Alignment AlignmentOf(const GridStyle& style)
{
    Qt::Alignment alignment = Qt::AlignLeft;
    if (style.horizontal == HAlign::Centre)
        alignment = Qt::AlignHCenter;
    else if (style.horizontal == HAlign::Right)
        alignment = Qt::AlignRight;
    if (style.vertical == VAlign::Centre)
        alignment |= Qt::AlignVCenter;
    else if (style.vertical == VAlign::Bottom)
        alignment |= Qt::AlignBottom;
    else
        alignment |= Qt::AlignTop;
    return alignment;
}

// One named step: the grid before and after it.
class GridUndoStep final : public QUndoCommand {
public:
    GridUndoStep(GridTableModel& model, const QString& name, GridCore before, GridCore after)
        : QUndoCommand(name)
        , m_model(model)
        , m_before(std::move(before))
        , m_after(std::move(after))
    {
    }
    void undo() override { m_model.Restore(m_before); }
    void redo() override
    {
        // QUndoStack calls redo() as soon as a step is pushed, when the grid already holds the
        // after state, so the first call only marks the step as done.
        if (m_done)
            m_model.Restore(m_after);
        m_done = true;
    }

private:
    // The model owns the stack that owns this step, so the reference stays valid for the step's
    // life.
    GridTableModel& m_model;
    GridCore m_before;
    GridCore m_after;
    bool m_done = false;
};

} // namespace GridTableModelDetail

using namespace GridTableModelDetail;

GridTableModel::GridTableModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_window(SysColorRef(syscolors::Window))
{
}

int GridTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_core.RowCount();
}

int GridTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_core.ColCount();
}

GridStyle GridTableModel::CellStyle(int row, int column) const
{
    GridStyle style = m_core.Composed(row, column);
    // Banding replaces even an interior colour the cell has of its own; header cells keep theirs.
    if (m_banding && row >= 1 && column >= 1)
        style.interior = IsShadedRow(row, m_rowsPerBand) ? m_bandColour : m_window;
    return style;
}

QFont GridTableModel::CellFont(const GridStyle& style) const
{
    if (!style.font)
        return QFont();
    // Equal numbers and face name give the same key, so each distinct font is converted once and
    // then shared by the cells that use it.
    const QString key = style.font->NumbersText() + style.font->lfFaceName;
    auto it = m_fonts.constFind(key);
    if (it == m_fonts.cend())
        it = m_fonts.insert(key, FontFromLogFont(*style.font));
    return *it;
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int row = GridRow(index);
    const int column = GridColumn(index);
    switch (role) {
    // Texts are answered before the style is composed, because they do not depend on it.
    case Qt::DisplayRole:
    case Qt::EditRole:
    case ui::RawValueRole:
        return m_core.Value(row, column);
    default:
        break;
    }
    const GridStyle style = CellStyle(row, column);
    switch (role) {
    case Qt::BackgroundRole:
        return style.interior ? QVariant(ui::FromColorRef(*style.interior)) : QVariant();
    case Qt::ForegroundRole:
        return style.textColour ? QVariant(ui::FromColorRef(*style.textColour)) : QVariant();
    case Qt::FontRole:
        return style.font ? QVariant(CellFont(style)) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(AlignmentOf(style));
    case ControlRole:
        return style.control.value_or(kEditControl);
    case ChoiceListRole:
        return style.choiceList.value_or(QString());
    case ReadOnlyRole:
        // A cell that says nothing is editable, but a read-only grid overrides every cell.
        return style.readOnly.value_or(false) || m_core.IsReadOnly();
    default:
        return {};
    }
}

bool GridTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    return EditValue(GridRow(index), GridColumn(index), value.toString());
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const int row = orientation == Qt::Horizontal ? 0 : section + 1;
    const int column = orientation == Qt::Horizontal ? section + 1 : 0;
    if (role == Qt::DisplayRole) {
        const QString text = m_core.Value(row, column);
        // A row heading without text shows its number: section 4 is grid row 5 and shows 5.
        return text.isEmpty() && orientation == Qt::Vertical ? QVariant(section + 1) : QVariant(text);
    }
    if (role == Qt::TextAlignmentRole && orientation == Qt::Horizontal)
        return QVariant::fromValue(AlignmentOf(m_core.Composed(row, column)));
    if (role == Qt::AccessibleTextRole && orientation == Qt::Horizontal && m_spokenHeadings.contains(column)
        && m_core.Value(row, column).isEmpty())
        return m_spokenHeadings.value(column);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags GridTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && !data(index, ReadOnlyRole).toBool())
        flags |= Qt::ItemIsEditable;
    return flags;
}

void GridTableModel::SetRowCount(int rows)
{
    const int now = m_core.RowCount();
    if (rows > now) {
        // Growing from 3 to 5 rows announces model rows 3 to 4. The core must change between the
        // begin and end calls, or views would see a count that does not match the announcement.
        beginInsertRows({}, now, rows - 1);
        m_core.SetRowCount(rows);
        endInsertRows();
    } else if (rows < now) {
        // Shrinking from 5 to 2 rows announces model rows 2 to 4.
        beginRemoveRows({}, std::max(rows, 0), now - 1);
        m_core.SetRowCount(rows);
        endRemoveRows();
    }
}

void GridTableModel::SetColCount(int columns)
{
    const int now = m_core.ColCount();
    if (columns > now) {
        beginInsertColumns({}, now, columns - 1);
        m_core.SetColCount(columns);
        endInsertColumns();
    } else if (columns < now) {
        beginRemoveColumns({}, std::max(columns, 0), now - 1);
        m_core.SetColCount(columns);
        endRemoveColumns();
    }
}

bool GridTableModel::InsertRows(int before, int count)
{
    // Inserting before RowCount() + 1 appends, so that is the highest position allowed.
    if (m_core.IsReadOnly() || count <= 0 || before < 1 || before > m_core.RowCount() + 1)
        return false;
    // Grid rows count from 1 and model rows from 0: two rows before grid row 3 become model rows 2
    // to 3.
    beginInsertRows({}, before - 1, before + count - 2);
    m_core.InsertRows(before, count);
    endInsertRows();
    return true;
}

bool GridTableModel::RemoveRows(int from, int to)
{
    if (m_core.IsReadOnly() || from < 1 || to < from || to > m_core.RowCount())
        return false;
    beginRemoveRows({}, from - 1, to - 1);
    m_core.RemoveRows(from, to);
    endRemoveRows();
    return true;
}

bool GridTableModel::SetValue(int row, int column, const QString& value)
{
    // When the core does not take the value, no signal goes out.
    if (!m_core.SetValue(row, column, value))
        return false;
    if (row == 0)
        emit headerDataChanged(Qt::Horizontal, column - 1, column - 1);
    else if (column == 0)
        emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
    else
        emit dataChanged(CellIndex(row, column), CellIndex(row, column));
    return true;
}

bool GridTableModel::EditValue(int row, int column, const QString& value)
{
    // Inside an open transaction this pair only raises and lowers the depth, so the edit joins the
    // outer step and the name "Edit" is dropped.
    BeginTransaction(QStringLiteral("Edit"));
    const bool stored = SetValue(row, column, value);
    EndTransaction();
    return stored;
}

bool GridTableModel::SetStyle(int row, int column, const GridStyle& style)
{
    if (!m_core.SetStyle(row, column, style))
        return false;
    // A style on a header cell can show through in other cells once styles are composed, so the
    // whole grid is refreshed.
    if (row >= 1 && column >= 1)
        emit dataChanged(CellIndex(row, column), CellIndex(row, column));
    else
        AllChanged();
    return true;
}

void GridTableModel::Change(const std::function<void(GridCore&)>& change)
{
    // The callback must leave the row and column counts alone, because no begin or end calls are
    // made around it.
    change(m_core);
    AllChanged();
}

void GridTableModel::SetSpokenHeading(int column, const QString& text)
{
    m_spokenHeadings.insert(column, text);
    // The text is kept for a column that does not exist yet, but a signal is sent only for one
    // that does.
    if (column >= 1 && column <= m_core.ColCount())
        emit headerDataChanged(Qt::Horizontal, column - 1, column - 1);
}

void GridTableModel::SetBanding(bool on, std::uint32_t colour, unsigned rowsPerBand)
{
    m_banding = on;
    m_bandColour = colour;
    m_rowsPerBand = rowsPerBand;
    AllChanged();
}

void GridTableModel::AllChanged()
{
    // With no rows or no columns there is no last cell, so no cell range is signalled.
    if (m_core.RowCount() > 0 && m_core.ColCount() > 0)
        emit dataChanged(index(0, 0), index(m_core.RowCount() - 1, m_core.ColCount() - 1));
    if (m_core.ColCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_core.ColCount() - 1);
}

void GridTableModel::BeginTransaction(const QString& name)
{
    // Only the outermost call copies the core and sets the name; nested calls just count.
    if (m_transactionDepth++ == 0) {
        m_transactionName = name;
        m_before = m_core;
    }
}

void GridTableModel::EndTransaction()
{
    // An end without a begin is ignored, and a nested end only lowers the depth.
    if (m_transactionDepth == 0 || --m_transactionDepth > 0)
        return;
    // A transaction that changed nothing leaves no step on the stack.
    if (!(m_before == m_core))
        m_undo.push(new GridUndoStep(*this, m_transactionName, std::move(m_before), m_core));
    // Frees the copy, which is needed only while a transaction is open.
    m_before = GridCore();
}

void GridTableModel::Restore(const GridCore& snapshot)
{
    const bool readOnly = m_core.IsReadOnly();
    // The counts are matched first through begin and end calls, so that replacing the core below
    // changes cell contents but no longer the shape views know.
    SetColCount(snapshot.ColCount());
    SetRowCount(snapshot.RowCount());
    m_core = snapshot;
    // Being read-only is a current state of the grid and not part of undo, so the snapshot's flag
    // is overwritten.
    m_core.SetReadOnly(readOnly);
    AllChanged();
}

} // namespace tw::grid
