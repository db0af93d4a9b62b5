#pragma once
// The order of the outlook bar's folders after a sort by name. Pure.

#include <QList>
#include <QString>

namespace tw::ui {

// The old positions of the folders in their new order: ascending by name,
// compared by UTF-16 code units (case-sensitive), with the folders named
// `pinned` first (none pinned when it is null). A null name sorts as an
// empty one. The sort is stable, so equal names keep their order.
QList<int> SortedFolderOrder(const QList<QString>& names, const QString& pinned);

} // namespace tw::ui
