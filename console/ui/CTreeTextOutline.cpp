/*
 * Turns the model behind a tree view into text lines, asking the view only which items are
 * expanded; without a model there are no lines.
 */
#include "console/ui/CTreeTextOutline.h"

#include "console/ui/core/TreeOutline.h"

#include <QTreeView>

namespace tw::ui {

CTreeTextOutline::CTreeTextOutline(const QTreeView& tree, bool onlyItemsWithData, bool includeCollapsed)
{
    if (const QAbstractItemModel* model = tree.model())
        m_lines = TreeOutlineLines(*model, onlyItemsWithData, includeCollapsed,
            [&tree](const QModelIndex& index) { return tree.isExpanded(index); });
}

} // namespace tw::ui
