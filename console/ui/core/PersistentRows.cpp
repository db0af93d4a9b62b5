/*
 * Works in two passes: the first asks newRow once for each index and collects the places taken,
 * the second builds the result.
 */
#include "console/ui/core/PersistentRows.h"

#include <QAbstractItemModel>
#include <QSet>

#include <utility>

namespace tw::ui {

QModelIndexList MovedPersistentIndexes(
    const QAbstractItemModel& model, const QModelIndexList& from, const std::function<int(int row)>& newRow)
{
    QList<int> rows;
    rows.reserve(from.size());
    QSet<std::pair<int, int>> taken; // row and column of the places records move to
    for (const QModelIndex& old : from) {
        const int row = newRow(old.row());
        rows.append(row);
        if (row >= 0)
            taken.insert({ row, old.column() });
    }
    // Needs the complete set, since a later index may take an earlier one's place: if row 0's
    // record is gone and row 1's moves to 0, the first index becomes invalid.
    QModelIndexList to;
    to.reserve(from.size());
    for (qsizetype at = 0; at < from.size(); ++at) {
        const QModelIndex& old = from.at(at);
        if (rows.at(at) >= 0)
            to.append(model.index(rows.at(at), old.column(), old.parent()));
        else if (!taken.contains({ old.row(), old.column() }))
            to.append(old);
        else
            to.append(QModelIndex());
    }
    return to;
}

} // namespace tw::ui
