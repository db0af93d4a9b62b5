/*
 * Serves a list of titles to views as rows and marks one row as current. SetEntries works row by
 * row, so that rows both lists have stay in place and only the surplus is removed or inserted;
 * SetCurrent reports the old and the new row.
 */
#include "console/ui/core/WizardStepModel.h"

#include <algorithm>

namespace tw::ui {

WizardStepModel::WizardStepModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void WizardStepModel::SetEntries(const QStringList& entries)
{
    const int common = static_cast<int>(std::min(m_entries.size(), entries.size()));
    // Going from 5 entries to 3 makes common 3 and removes rows 3 to 4.
    if (entries.size() < m_entries.size()) {
        beginRemoveRows({}, common, static_cast<int>(m_entries.size()) - 1);
        m_entries.resize(common);
        endRemoveRows();
    }
    bool changed = false;
    for (int row = 0; row < common; ++row) {
        changed = changed || m_entries[row] != entries[row];
        m_entries[row] = entries[row];
    }
    // A change means common is at least 1, so the last index is a real row.
    if (changed)
        emit dataChanged(index(0), index(common - 1), { Qt::DisplayRole, RawValueRole });
    if (entries.size() > m_entries.size()) {
        beginInsertRows({}, common, static_cast<int>(entries.size()) - 1);
        // The first common rows already equal the new ones, so only the announced rows are added.
        m_entries = entries;
        endInsertRows();
    }
}

void WizardStepModel::SetCurrent(int row)
{
    if (row == m_current)
        return;
    const int old = m_current;
    // Stored before the signals, so that a view reading CurrentRole in reply gets the new state.
    m_current = row;
    rowChanged(old);
    rowChanged(row);
}

void WizardStepModel::rowChanged(int row)
{
    if (row >= 0 && row < m_entries.size())
        emit dataChanged(index(row), index(row), { CurrentRole });
}

int WizardStepModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

QVariant WizardStepModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case RawValueRole:
        return m_entries[index.row()];
    case CurrentRole:
        return index.row() == m_current;
    default:
        return {};
    }
}

} // namespace tw::ui
