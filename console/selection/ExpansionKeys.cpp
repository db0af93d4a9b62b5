/*
 * Saves and restores which nodes of a selection tree are expanded. Both directions use the same
 * walk: NextVisible steps through the visible nodes and NodeKey names each one, so a key collected
 * earlier matches again as long as the low words and texts along its path are unchanged.
 */
#include "console/selection/ExpansionKeys.h"

#include "console/selection/SelectionNodes.h"
#include "console/ui/core/TreeItemModel.h"

#include <QSet>

namespace tw::selection {

namespace expansion_keys {

QString KeyPart(const ui::TreeItemModel& model, const QModelIndex& node)
{
    // Upper case is applied to the number before the text is added, so the text keeps its own
    // case: low word 0xfffc with text "Accounts" gives "0000FFFC Accounts".
    const QString word = QString::number(LowWord(std::uint32_t(model.ItemData(node))), 16).toUpper();
    return word.rightJustified(8, QLatin1Char('0')) + QLatin1Char(' ') + model.Text(node);
}

// The node after `node` in visible order; invalid after the last.
QModelIndex NextVisible(const ui::TreeItemModel& model, const ExpansionView& view, const QModelIndex& node)
{
    if (model.rowCount(node) > 0 && view.IsExpanded(node))
        return model.index(0, 0, node);
    // Climbs until some ancestor has a next sibling. With A (children A1, A2) and B at the top, A2
    // has none, so the step goes up to A and returns B.
    for (QModelIndex current = node; current.isValid(); current = model.parent(current)) {
        const QModelIndex parent = model.parent(current);
        if (current.row() + 1 < model.rowCount(parent))
            return model.index(current.row() + 1, 0, parent);
    }
    return {};
}

} // namespace expansion_keys

using namespace expansion_keys;

QString ExpansionSettingsKey(int category)
{
    return QStringLiteral("%1 paths %2").arg(QLatin1StringView("Main Selection Bar")).arg(category);
}

QString NodeKey(const ui::TreeItemModel& model, const QModelIndex& node)
{
    QStringList parts;
    for (QModelIndex level = node; level.isValid(); level = model.parent(level))
        parts.prepend(KeyPart(model, level));
    return parts.join(QLatin1Char('\\'));
}

QStringList CollectExpandedPaths(const ui::TreeItemModel& model, const ExpansionView& view)
{
    QStringList keys;
    for (QModelIndex node = model.index(0, 0); node.isValid(); node = NextVisible(model, view, node)) {
        if (view.IsExpanded(node))
            keys.append(NodeKey(model, node));
    }
    return keys;
}

void RestoreExpansion(const ui::TreeItemModel& model, const QStringList& keys, bool singleExpand, ExpansionView& view)
{
    const QSet<QString> wanted(keys.cbegin(), keys.cend());
    // The next node is worked out after the body has run, so children of a node expanded here are
    // visited next. A listed node below a collapsed parent is not reached.
    for (QModelIndex node = model.index(0, 0); node.isValid(); node = NextVisible(model, view, node)) {
        if (model.rowCount(node) == 0 || !wanted.contains(NodeKey(model, node)))
            continue;
        if (singleExpand)
            view.Select(node);
        else
            view.Expand(node);
    }
    const QModelIndex first = model.index(0, 0);
    if (first.isValid())
        view.ScrollToTop(first);
}

} // namespace tw::selection
