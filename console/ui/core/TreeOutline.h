#pragma once
// The outline walk: a tree model's items as plain text lines, top to
// bottom, one per item, indented by three spaces per level (roots at 0),
// either every item or only what lies in expanded branches. Pure; the
// expansion state comes from the caller (a view knows it, the model does
// not).

#include <QAbstractItemModel>
#include <QStringList>

#include <functional>

namespace tw::ui {

// Longest item text an outline line carries, in UTF-16 units; longer texts
// are cut, a surrogate pair that does not fit left out whole.
inline constexpr int kOutlineTextLimit = 65535;

using ExpandedTest = std::function<bool(const QModelIndex&)>;

// Texts are column 0's display role. With onlyItemsWithData, roots whose
// Qt::UserRole value is 0 or unset are left out with their subtrees. Without
// includeCollapsed, the children of an item that isExpanded denies are
// left out, whatever their own state.
QStringList TreeOutlineLines(
    const QAbstractItemModel& model, bool onlyItemsWithData, bool includeCollapsed, const ExpandedTest& isExpanded);

} // namespace tw::ui
