/*
 * Walks a tree model depth first and returns its items as indented text lines. TreeOutlineLines
 * filters the roots and runs one OutlineWalk, which gathers the lines in a single list; an item's
 * line goes in before those of its children.
 */
#include "console/ui/core/TreeOutline.h"

#include "console/core/WholeCharacters.h"

namespace tw::ui {

namespace {

struct OutlineWalk {
    const QAbstractItemModel& model;
    bool includeCollapsed;
    const ExpandedTest& isExpanded;
    QStringList lines;

    void AddLine(const QModelIndex& item, int depth)
    {
        const QString text = LeftWholeCharacters(model.data(item, Qt::DisplayRole).toString(), kOutlineTextLimit);
        lines.append(QString(3 * depth, QLatin1Char(' ')) + text);
    }

    void AddChildren(const QModelIndex& item, int depth)
    {
        // The item's own line is already in the list, so a collapsed item still shows. With
        // includeCollapsed set, isExpanded is not called.
        if (!includeCollapsed && !isExpanded(item))
            return;
        const int count = model.rowCount(item);
        for (int row = 0; row < count; ++row) {
            const QModelIndex child = model.index(row, 0, item);
            AddLine(child, depth);
            AddChildren(child, depth + 1);
        }
    }
};

} // namespace

QStringList TreeOutlineLines(
    const QAbstractItemModel& model, bool onlyItemsWithData, bool includeCollapsed, const ExpandedTest& isExpanded)
{
    OutlineWalk walk { model, includeCollapsed, isExpanded, {} };
    const int roots = model.rowCount();
    for (int row = 0; row < roots; ++row) {
        const QModelIndex root = model.index(row, 0);
        // An unset value converts to 0, so it counts as no data.
        if (onlyItemsWithData && model.data(root, Qt::UserRole).toLongLong() == 0)
            continue;
        walk.AddLine(root, 0);
        walk.AddChildren(root, 1);
    }
    return walk.lines;
}

} // namespace tw::ui
