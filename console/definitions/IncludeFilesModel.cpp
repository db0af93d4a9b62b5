#include "console/definitions/IncludeFilesModel.h"

namespace tw::definitions {

IncludeFilesModel::IncludeFilesModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void IncludeFilesModel::setEntries(const std::vector<CIncludeFile>& entries)
{
    QList<Row> rows;
    rows.reserve(qsizetype(entries.size()));
    for (const CIncludeFile& entry : entries)
        rows.append({ entry.GetTitle(), entry.GetLines().size() });

    const qsizetype kept = std::min(rows.size(), m_rows.size());
    qsizetype firstChanged = -1;
    qsizetype lastChanged = -1;
    for (qsizetype row = 0; row < kept; ++row) {
        if (rows[row] == m_rows[row])
            continue;
        m_rows[row] = rows[row];
        if (firstChanged < 0)
            firstChanged = row;
        lastChanged = row;
    }
    if (firstChanged >= 0)
        emit dataChanged(index(int(firstChanged), 0), index(int(lastChanged), ColumnCount - 1));

    if (rows.size() > m_rows.size()) {
        beginInsertRows({}, int(m_rows.size()), int(rows.size() - 1));
        m_rows.append(rows.mid(m_rows.size()));
        endInsertRows();
    } else if (rows.size() < m_rows.size()) {
        beginRemoveRows({}, int(rows.size()), int(m_rows.size() - 1));
        m_rows.resize(rows.size());
        endRemoveRows();
    }
}

int IncludeFilesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int IncludeFilesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant IncludeFilesModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == TitleColumn ? row.title : QStringLiteral("%1 lines").arg(row.lines);
    case ui::RawValueRole:
        return index.column() == TitleColumn ? QVariant(row.title) : QVariant(row.lines);
    case EntryIndexRole:
        return index.row();
    default:
        return {};
    }
}

QVariant IncludeFilesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case TitleColumn:
        return QStringLiteral("Title");
    case SizeColumn:
        return QStringLiteral("Size");
    default:
        return {};
    }
}

} // namespace tw::definitions
