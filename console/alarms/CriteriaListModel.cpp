/*
 * Turns a vector of criteria into six-column rows and reports check mark changes to the owner.
 * setCriteria copies flags and texts into the rows and data answers from those copies, so a
 * criterion edited elsewhere shows only after the next setCriteria. setData changes a row and
 * calls the handler; it never touches a criterion itself.
 */
#include "console/alarms/CriteriaListModel.h"

namespace tw::alarms {
namespace criteria_list_model {

constexpr const char* kHeaders[] = { "Enable", "Display Type", "Column Title", "Type", "Match", "Value" };

} // namespace criteria_list_model

void CriteriaListModel::setCriteria(const std::vector<CCriterion>& criteria)
{
    QList<CriteriaListRow> rows;
    for (std::size_t i = 0; i < criteria.size(); ++i) {
        CriteriaListRow row { int(i), criteria[i].IsEnabled(), {} };
        // The names bind by reference to the five array slots, so GetTexts writes straight into
        // the row. Their order must stay that of the columns after Enable, since data finds a text
        // by column number minus one.
        auto& [type, column, valueType, match, value] = row.texts;
        criteria[i].GetTexts(type, column, valueType, match, value);
        rows.append(std::move(row));
    }
    refill(rows);
}

QVariant CriteriaListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const CriteriaListRow& row = rows().at(index.row());
    if (role == CriterionIndexRole)
        return row.index;
    if (index.column() == EnableColumn) {
        if (role == Qt::CheckStateRole)
            return row.enabled ? Qt::Checked : Qt::Unchecked;
        if (role == ui::RawValueRole)
            return row.enabled ? 1 : 0;
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    }
    if (role == Qt::DisplayRole || role == ui::RawValueRole)
        return row.texts[std::size_t(index.column() - 1)];
    return {};
}

bool CriteriaListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != EnableColumn || role != Qt::CheckStateRole)
        return false;
    QList<CriteriaListRow> changed = rows();
    CriteriaListRow& row = changed[index.row()];
    // Only a full check counts as on; Qt::PartiallyChecked turns the flag off.
    row.enabled = value.toInt() == Qt::Checked;
    // Index and flag are copied out and the rows refilled before the handler runs, so a handler
    // that reads the model finds the new state.
    const int criterion = row.index;
    const bool enabled = row.enabled;
    refill(changed);
    if (m_enabled)
        m_enabled(criterion, enabled);
    return true;
}

QVariant CriteriaListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    return QString::fromLatin1(criteria_list_model::kHeaders[section]);
}

Qt::ItemFlags CriteriaListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == EnableColumn)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

} // namespace tw::alarms
