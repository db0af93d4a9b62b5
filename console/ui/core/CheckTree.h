#pragma once
// Three-state check boxes over a tree of items: the state image of an item
// (TreeItemModel::StateImageRole) is 0 no box, 1 unchecked, 2 checked,
// 3 partly checked, a folder some of whose leaves are checked. Only leaves
// count: a folder's state follows from its leaves. The invalid index is the
// root above the top-level items. Pure functions on the model; UI thread
// only, as the model is.

#include <QModelIndex>
#include <QStringList>

namespace tw::ui {

class TreeItemModel;

namespace check_tree {

enum State { NoBox = 0, Unchecked = 1, Checked = 2, PartlyChecked = 3 };

// Sets the state of the item (not of the root) and of every item below it.
void SetStateRecursive(TreeItemModel& model, const QModelIndex& item, int state);
// Adds the leaves below the item in state 2 to `checked` and those in
// state 1 to `unchecked`; folders are descended into, not counted.
void CountLeafStates(const TreeItemModel& model, const QModelIndex& item, int& checked, int& unchecked);
// Appends the texts of the checked leaves below the parent, depth first in
// tree order; the list is emptied first when the parent is the root.
void GetCheckedLeafTexts(const TreeItemModel& model, QStringList& texts, const QModelIndex& parent);
// The first direct child of the parent whose text is the text (case
// matters); invalid when none is.
QModelIndex FindChildByText(const TreeItemModel& model, const QModelIndex& parent, const QString& text);
// A click on the item's box: 1 becomes 2, 2 and 3 become 1, anything else
// 0, for the item and everything below it; then every ancestor becomes 1,
// 2 or 3 by its leaves (none, all or some checked).
void ClickBox(TreeItemModel& model, const QModelIndex& item);
// The check message's value: the checked count in the high word, the
// unchecked count in the low one.
qint64 CountsParam(int checked, int unchecked);

} // namespace check_tree
} // namespace tw::ui
