#pragma once
// CTreeTextOutline: the items of a tree view as plain text lines, built at
// once on construction (see console/ui/core/TreeOutline.h): one line per
// item, three spaces per level, every item or only the expanded branches
// as the view shows them. The lines are the outline's own; the view is
// only read during construction. UI thread only.

#include <QStringList>

class QTreeView;

namespace tw::ui {

class CTreeTextOutline {
public:
    // onlyItemsWithData keeps only roots whose Qt::UserRole value is not 0;
    // includeCollapsed lists the children of collapsed items too.
    CTreeTextOutline(const QTreeView& tree, bool onlyItemsWithData, bool includeCollapsed);

    const QStringList& Lines() const { return m_lines; }

private:
    QStringList m_lines;
};

// The name the log views use for the same outline.
using CTreeExpandState = CTreeTextOutline;

} // namespace tw::ui
