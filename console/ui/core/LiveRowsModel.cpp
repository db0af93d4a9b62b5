/*
 * Applies keyed batches of rows to a table that only grows. A posted batch arrives through event,
 * is dispatched by the message map to OnBatch and ends in ApplyBatch, which sorts its rows into
 * changed and new ones, signals the changed ones and then appends the new. m_rows maps a key to
 * its index in m_values, so both must grow together; the indexes stay valid because rows are only
 * ever appended.
 */
#include "console/ui/core/LiveRowsModel.h"

#include "console/ui/core/ItemRoles.h"

#include <algorithm>
#include <vector>

namespace tw::ui {

LiveRowsModel::LiveRowsModel(QStringList headers, QObject* parent)
    : QAbstractTableModel(parent)
    , m_headers(std::move(headers))
{
    m_messages.On<LiveRowsBatch>(kBatchMessage, &LiveRowsModel::OnBatch);
}

bool LiveRowsModel::event(QEvent* event)
{
    // Events the map does not take go on to the base class.
    return m_messages.Dispatch(event) || QAbstractTableModel::event(event);
}

void LiveRowsModel::OnBatch(std::unique_ptr<LiveRowsBatch> batch)
{
    ApplyBatch(batch->rows);
}

void LiveRowsModel::ApplyBatch(const QList<LiveRow>& rows)
{
    const int columns = static_cast<int>(m_headers.size());
    std::vector<int> changed;
    QList<QString> addedKeys;
    QList<QVariantList> added;
    QHash<QString, int> addedAt;
    for (const LiveRow& row : rows) {
        // Every stored row gets exactly one value per column, which lets data() index it without a
        // further check.
        QVariantList values = row.values.mid(0, columns);
        while (values.size() < columns)
            values.append(QVariant());
        if (const auto known = m_rows.constFind(row.key); known != m_rows.constEnd()) {
            QVariantList& current = m_values[*known];
            if (current != values) {
                current = std::move(values);
                changed.push_back(*known);
            }
        } else if (const auto pending = addedAt.constFind(row.key); pending != addedAt.constEnd()) {
            // A new key met again replaces its values but keeps its place: X, Y, X appends X with
            // the later values, then Y.
            added[*pending] = std::move(values);
        } else {
            addedAt.insert(row.key, static_cast<int>(added.size()));
            addedKeys.append(row.key);
            added.append(std::move(values));
        }
    }

    // A known key may change twice in one batch and be listed twice; sorting also brings adjacent
    // rows together for the runs below.
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    const QList<int> roles { Qt::DisplayRole, RawValueRole };
    for (std::size_t first = 0; first < changed.size();) {
        std::size_t last = first;
        // Changed rows 2, 3, 4, 7 give two signals, one for 2 to 4 and one for 7.
        while (last + 1 < changed.size() && changed[last + 1] == changed[last] + 1)
            ++last;
        emit dataChanged(index(changed[first], 0), index(changed[last], columns - 1), roles);
        first = last + 1;
    }

    if (added.isEmpty())
        return;
    const int start = static_cast<int>(m_values.size());
    beginInsertRows({}, start, start + static_cast<int>(added.size()) - 1);
    // Both the key map and the values are filled before endInsertRows, as views read the new rows
    // in answer to it. With 5 rows present, two new keys get rows 5 and 6.
    for (int i = 0; i < addedKeys.size(); ++i)
        m_rows.insert(addedKeys[i], start + i);
    m_values.append(std::move(added));
    endInsertRows();
}

int LiveRowsModel::RowOf(const QString& key) const
{
    return m_rows.value(key, -1);
}

int LiveRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_values.size());
}

int LiveRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
}

QVariant LiveRowsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role != Qt::DisplayRole && role != RawValueRole)
        return {};
    return m_values[index.row()][index.column()];
}

QVariant LiveRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
        return m_headers[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace tw::ui
