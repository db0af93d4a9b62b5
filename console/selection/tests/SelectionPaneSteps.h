#pragma once
// What a test does to a selection pane offscreen: open a category's button
// and double-click a node of its tree.

#include "console/selection/ui/CSelectOptionBarTreeCtrl.h"
#include "console/selection/ui/CSelectionDlg.h"
#include "console/ui/CMyXTOutBarCtrl.h"

#include <QCoreApplication>
#include <QTest>

namespace tw::selection::test {

// Opens the category's button; its tree.
inline CSelectOptionBarTreeCtrl& OpenCategory(CSelectionDlg& pane, int category)
{
    for (int folder = 0; folder < pane.OutBar()->GetFolderCount(); ++folder) {
        if (int(pane.OutBar()->GetFolderData(folder)) == category)
            pane.OutBar()->SetSelFolder(folder);
    }
    return *pane.Tree(category);
}

// A double-click `offset` pixels into the node's row (8: on its picture),
// the node scrolled into view first; then what it posted is delivered.
inline void DoubleClickNode(
    CSelectOptionBarTreeCtrl& tree, const QModelIndex& node, Qt::KeyboardModifiers modifiers = {}, int offset = 8)
{
    tree.scrollTo(node);
    const QRect rect = tree.visualRect(node);
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, modifiers, QPoint(rect.left() + offset, rect.center().y()));
}

} // namespace tw::selection::test
