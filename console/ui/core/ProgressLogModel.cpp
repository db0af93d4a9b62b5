/*
 * Keeps the log lines in a list and shows them as a flat table. AddLine and Clear change the list
 * between the begin and end calls that attached views rely on, while data picks one of the two
 * shared decorations by each line's outcome.
 */
#include "console/ui/core/ProgressLogModel.h"

namespace tw::ui {

ProgressLogModel::ProgressLogModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void ProgressLogModel::SetDecorations(const QVariant& succeeded, const QVariant& failed)
{
    m_succeeded = succeeded;
    m_failed = failed;
    // The images are not stored per line, so existing rows must be announced as changed. An empty
    // log has no last row to name.
    if (!m_lines.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_lines.size()) - 1, ColumnCount - 1), { Qt::DecorationRole });
}

void ProgressLogModel::AddLine(bool succeeded, const QString& text)
{
    const int row = int(m_lines.size());
    beginInsertRows({}, row, row);
    m_lines.append({ succeeded, text });
    endInsertRows();
}

void ProgressLogModel::Clear()
{
    // Without lines the range below would run from 0 to -1, which is not a valid removal.
    if (m_lines.isEmpty())
        return;
    beginRemoveRows({}, 0, int(m_lines.size()) - 1);
    m_lines.clear();
    endRemoveRows();
}

int ProgressLogModel::rowCount(const QModelIndex& parent) const
{
    // Lines have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_lines.size());
}

int ProgressLogModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ProgressLogModel::data(const QModelIndex& index, int role) const
{
    // Keeps the row within m_lines for the lookup below.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Line& line = m_lines.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case RawValueRole:
        return line.text;
    case Qt::DecorationRole:
        return line.succeeded ? m_succeeded : m_failed;
    case SucceededRole:
        return line.succeeded;
    default:
        return {};
    }
}

QVariant ProgressLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == StatusColumn)
        return QStringLiteral("Status");
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace tw::ui
