#pragma once
// The expansion state of a selection tree by node keys. A node's key joins,
// from its top-level ancestor down to the node, one part per level: the
// level's low word as eight upper-case hexadecimal digits, a blank and its
// text ("0000FFFC Own Library\0000FFFC Accounts"), parts separated by "\".
// The walks visit the visible nodes in the order they are shown: a node's
// children follow it while it is expanded. The keys of each tree are kept in
// the settings store under "Main Selection Bar paths <category>". UI thread
// only.

#include <QModelIndex>
#include <QString>
#include <QStringList>

namespace tw::ui {
class TreeItemModel;
}

namespace tw::selection {

// What the walks ask of and do to the tree's view.
class ExpansionView {
public:
    virtual ~ExpansionView() = default;
    virtual bool IsExpanded(const QModelIndex& node) const = 0;
    virtual void Expand(const QModelIndex& node) = 0;
    // Makes the node the selected one; a view in single-expand mode then
    // expands it alone.
    virtual void Select(const QModelIndex& node) = 0;
    // Scrolls the view so that the node is the first one shown.
    virtual void ScrollToTop(const QModelIndex& node) = 0;
};

// "Main Selection Bar paths <category>".
QString ExpansionSettingsKey(int category);
QString NodeKey(const ui::TreeItemModel& model, const QModelIndex& node);
// The keys of the expanded visible nodes, in visible order.
QStringList CollectExpandedPaths(const ui::TreeItemModel& model, const ExpansionView& view);
// Expands (with `singleExpand`: selects) every visible node with children
// whose key is listed (exactly, with case); nodes that become visible are
// reached by the same walk. Then the first root node is scrolled to the top.
void RestoreExpansion(const ui::TreeItemModel& model, const QStringList& keys, bool singleExpand, ExpansionView& view);

} // namespace tw::selection
