/*
 * Converts between folder texts, the dialog's rows and items of its tree. FolderRows puts the root
 * text in front of each path and JoinFolderRows takes it off again, so the root row alone stands
 * for the empty path in both directions.
 */
#include "console/selection/FolderPaths.h"

#include "console/ui/core/TreeItemModel.h"

#include <algorithm>

namespace tw::selection {

QStringList KnownFolders(const QStringList& folderTexts)
{
    QStringList known;
    for (const QString& text : folderTexts)
        known.append(text.split(QLatin1Char(';')));
    return known;
}

QStringList FolderRows(const QString& root, const QString& current)
{
    const QStringList pieces = current.isEmpty() ? QStringList { QString() } : current.split(QLatin1Char(';'));
    QStringList rows;
    for (const QString& piece : std::as_const(pieces))
        rows.append(piece.isEmpty() ? root : root + QLatin1Char('\\') + piece);
    return rows;
}

QString JoinFolderRows(const QStringList& rows)
{
    QStringList paths;
    for (const QString& row : rows) {
        // Cuts at the first backslash only, so nested folders survive: rows "Root\B", "Root",
        // "Root\A\C" and "Root\B" end up as ";A\C;B", the leading ";" marking the empty path.
        const qsizetype slash = row.indexOf(QLatin1Char('\\'));
        paths.append(slash < 0 ? QString() : row.mid(slash + 1));
    }
    // Sorting must come first, as std::unique drops only neighbouring duplicates.
    std::sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths.join(QLatin1Char(';'));
}

QModelIndex AddPath(ui::TreeItemModel& tree, const QModelIndex& parent, const QStringList& names, int index)
{
    // A loop, not a call per name: a folder text comes from stored
    // definitions, and its paths may be nested deeper than a stack holds.
    QModelIndex item;
    for (QModelIndex above = parent; index < names.size(); ++index, above = item) {
        const QString& name = names.at(index);
        // Cleared for each name; otherwise the item of the level above would end the search at
        // once and be taken as the match.
        item = {};
        for (int row = 0; row < tree.rowCount(above) && !item.isValid(); ++row)
            if (tree.Text(tree.index(row, 0, above)) == name)
                item = tree.index(row, 0, above);
        if (!item.isValid())
            item = tree.InsertItem(name, 0, above);
    }
    return item;
}

QString ItemPath(const ui::TreeItemModel& tree, const QModelIndex& item)
{
    QStringList parts;
    for (QModelIndex at = item; at.isValid(); at = at.parent())
        parts.prepend(tree.Text(at));
    return parts.join(QLatin1Char('\\'));
}

} // namespace tw::selection
