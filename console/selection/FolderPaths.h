#pragma once
// Folder texts of filed definitions, as the Select Folder dialog builds them.
// A folder text holds folder paths separated by ";"; a path is folder names
// separated by "\"; an empty path is the kind's top level. The dialog's
// rows are full paths that begin with the root text (the kind's name).
// Pure functions; the tree ones work on the dialog's tree model.

#include <QModelIndex>
#include <QStringList>

namespace tw::ui {
class TreeItemModel;
}

namespace tw::selection {

// Every element split at ";", the pieces appended in order (empty kept).
QStringList KnownFolders(const QStringList& folderTexts);
// One row per path of the current text ("" gives one empty path): the root
// alone for an empty path, else root + "\" + path.
QStringList FolderRows(const QString& root, const QString& current);
// What OK returns: each row without its root component (a row without "\"
// gives an empty path), sorted by character code, later duplicates dropped,
// joined by ";".
QString JoinFolderRows(const QStringList& rows);

// Finds or makes the item of names[index] below `parent` (the top level
// for an invalid parent), matching texts with case; a new item is added
// last with image 0 (the dialog's view sorts them). Continues with the next
// name below it and returns the deepest item of the path; an invalid index
// when `index` is past the names.
QModelIndex AddPath(ui::TreeItemModel& tree, const QModelIndex& parent, const QStringList& names, int index);
// The texts from the item up to the top level, joined by "\".
QString ItemPath(const ui::TreeItemModel& tree, const QModelIndex& item);

} // namespace tw::selection
