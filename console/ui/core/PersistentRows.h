#pragma once
// The places a model's persistent indexes (a view's selection and current
// row) move to in a layout change where the records behind its rows move
// between rows: each index goes to the row its record now has. An index
// whose record is gone stays on its row unless a record moves to that row;
// then it becomes invalid, as no two persistent indexes may share a place.

#include <QModelIndex>

#include <functional>

namespace tw::ui {

// `newRow` gives the row the record of a row now has, -1 when it is gone.
// The result matches `from` index by index, for changePersistentIndexList.
QModelIndexList MovedPersistentIndexes(
    const QAbstractItemModel& model, const QModelIndexList& from, const std::function<int(int row)>& newRow);

} // namespace tw::ui
