/*
 * Splits a flat list of names and values into two lists that share the row number, then serves
 * them as a read-only table. The constructor appends to both lists in each step, so they stay
 * equally long and data can use one row for either.
 */
#include "console/ui/core/PropertiesModel.h"

#include "console/ui/core/ItemRoles.h"

namespace tw::ui {

PropertiesModel::PropertiesModel(const QStringList& pairs, QObject* parent)
    : QAbstractTableModel(parent)
{
    // Three texts a, b, c give the rows (a, b) and (c, empty).
    for (qsizetype i = 0; i < pairs.size(); i += 2) {
        m_names.append(pairs[i]);
        m_values.append(i + 1 < pairs.size() ? pairs[i + 1] : QString());
    }
}

int PropertiesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_names.size());
}

int PropertiesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PropertiesModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role != Qt::DisplayRole && role != RawValueRole)
        return {};
    return index.column() == PropertyColumn ? m_names.at(index.row()) : m_values.at(index.row());
}

QVariant PropertiesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (section == PropertyColumn)
            return QStringLiteral("Property");
        if (section == ValueColumn)
            return QStringLiteral("Value");
    }
    // The base class supplies the rest, such as row numbers for the vertical header.
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace tw::ui
