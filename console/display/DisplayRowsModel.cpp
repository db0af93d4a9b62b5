#include "console/display/DisplayRowsModel.h"

#include "console/display/DspBaseFormat.h"
#include "console/display/DspCellCompare.h"

namespace tw::display {

DisplayRowsModel::DisplayRowsModel(const CDspBaseFormat& format, QObject* parent)
    : QAbstractTableModel(parent)
    , m_format(format)
    , m_rows(format.GetRowCount())
    , m_columns(format.GetShownColumnCount())
{
}

void DisplayRowsModel::Refresh()
{
    const int rows = m_format.GetRowCount();
    const int columns = m_format.GetShownColumnCount();
    if (columns > m_columns) {
        beginInsertColumns(QModelIndex(), m_columns, columns - 1);
        m_columns = columns;
        endInsertColumns();
    } else if (columns < m_columns) {
        beginRemoveColumns(QModelIndex(), columns, m_columns - 1);
        m_columns = columns;
        endRemoveColumns();
    }
    if (rows > m_rows) {
        beginInsertRows(QModelIndex(), m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    } else if (rows < m_rows) {
        beginRemoveRows(QModelIndex(), rows, m_rows - 1);
        m_rows = rows;
        endRemoveRows();
    }
    if (m_columns > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
    if (m_rows > 0 && m_columns > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, m_columns - 1));
}

int DisplayRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DisplayRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant DisplayRowsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)
        || index.column() >= m_format.GetColumnCount())
        return {};
    const int row = index.row();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return m_format.GetRowCellText(row, column).toString();
    case ui::RawValueRole: {
        const int kind = m_format.GetColumn(column).GetSortKind();
        if (kind == kSortCellNumber) {
            const CDspCell* cell = m_format.GetRowCell(row, column);
            return cell == nullptr ? 0u : cell->GetNumber();
        }
        if (kind == kSortNumber)
            return QVariant::fromValue<qulonglong>(ReduceToNumber(m_format.GetRowCellText(row, column)));
        return m_format.GetRowCellText(row, column).toString();
    }
    case Qt::TextAlignmentRole: {
        static constexpr Qt::Alignment kAlign[] = { Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight };
        const int alignment = m_format.GetColumn(column).GetAlignment();
        return QVariant::fromValue(kAlign[alignment >= 0 && alignment <= 2 ? alignment : 0] | Qt::AlignVCenter);
    }
    case BackColourRole: {
        const std::int32_t own = m_format.GetCellBackColour(row, column);
        const CDspEntry* entry = m_format.GetRowEntry(row);
        return own != -1 || entry == nullptr ? own : entry->GetBackColour();
    }
    case TextColourRole: {
        const std::int32_t own = m_format.GetCellTextColour(row, column);
        const CDspEntry* entry = m_format.GetRowEntry(row);
        return own != -1 || entry == nullptr ? own : entry->GetTextColour();
    }
    case EntryNumberRole: {
        const CDspEntry* entry = m_format.GetRowEntry(row);
        return entry == nullptr ? QVariant() : QVariant(entry->GetNumber());
    }
    default:
        return {};
    }
}

QVariant DisplayRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_columns
        || section >= m_format.GetColumnCount())
        return {};
    return m_format.GetColumn(section).GetTitle();
}

} // namespace tw::display
