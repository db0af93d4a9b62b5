#pragma once
// SelectionTree: the content of one category tree of a selection pane, on
// a TreeItemModel whose items carry the node's text, its image list index
// (2 x the image position) and its data word (SelectionNodes.h) in
// ItemDataRole.
//
// Placement (InsertSorted): a folder shows its leaves, in case-insensitive
// title order, above its subfolders, which follow in the order of their
// keys (the folder's low word, then its text, ignoring case); so top
// folders come own first, then mapped users, then mapped libraries. "Help"
// goes first and "Edit" first or just after a first "Help". The place is
// the one a scan of the parent's children from the top would find: the
// rules keep the leaves in runs of title order between the "Help" and
// "Edit" nodes, and the folders in key order, so each run is searched by
// halves. The Favorites tree (kFavoritesCategory) only appends: favourites
// keep the order of their collection.
//
// Folders are found by their text, with case, and their type; a path
// component "+name+" below the top level is a folder "name" with the
// marked-folder image. "{x}" and "{xyz}" sort prefixes of folder names take
// part in the sorting and are stripped once a tree is filled. In the
// Displays tree a folder "Saved" takes the saved-folder images.
//
// The fills replace the whole content; the caller keeps the view's drawing
// off meanwhile. The model must outlive the object. UI thread only.

#include "console/selection/SelectionEntry.h"

#include <QModelIndex>
#include <QStringList>

#include <functional>
#include <unordered_map>
#include <vector>

namespace tw::ui {
class TreeItemModel;
}

namespace tw::selection {

class SelectionTree {
public:
    SelectionTree(ui::TreeItemModel& model, int category);

    ui::TreeItemModel& Model() const { return m_model; }
    int Category() const { return m_category; }

    // Removes every node.
    void Clear();
    // The new node, placed as the header comment says.
    QModelIndex InsertSorted(const QModelIndex& parent, const QString& text, int imagePosition, std::uint32_t data);
    // Finds or makes the folders of components[depth...] below the parent
    // (the root at depth 0, where a folder's type is that of the source
    // word), then inserts the leaf there; a leaf without a title only makes
    // sure its folders exist. The folder the leaf went into.
    QModelIndex InsertUnderFolders(const QModelIndex& parent, const QStringList& components, int depth,
        const QString& title, std::uint32_t data, int imagePosition, std::uint32_t source);
    // A node at `row` of the root, 0 the top.
    QModelIndex InsertAtRoot(int row, const QString& text, int imagePosition, std::uint32_t data);
    // Strips the sort prefixes of every folder below the parent.
    void StripSortPrefixes(const QModelIndex& parent = {});

    // The content of the Alarms, Filters, Reports, Sessions and Tasks trees:
    // the entries sorted by title with case; those with a path under their
    // folders ("Help" entries with the help image, "Edit" entries with the
    // edit image, any other with `imagePosition`), then those without one at
    // the top of the root in their order; with `canEdit` an "Edit" node, and
    // in the Alarms tree, or in the Reports tree with entries, a "Help" node,
    // under "Own Library"; the prefixes stripped.
    void FillSorted(SelectionEntries entries, int imagePosition, bool canEdit);
    // The content of the Displays and Virtual Desktop trees: the entries in
    // their order, each with its own image; "Edit" entries (the edit image)
    // only where `canEdit` allows their kind; the prefixes stripped.
    void FillInOrder(const SelectionEntries& entries, const std::function<bool(std::uint16_t kind)>& canEdit);
    // The Favorites tree: every entry, in order; sort prefixes stay. The
    // number of entries.
    int FillFavourites(const SelectionEntries& entries);

    // The first definition leaf titled `title` (with case) below the top
    // folder `library`, its subfolders included, in the order shown ("Edit"
    // and "Help" nodes are not definitions); invalid when there is none.
    QModelIndex FindEntry(const QString& library, const QString& title) const;

private:
    QModelIndex findLeaf(const QModelIndex& parent, const QString& title) const;
    void insertEntry(const SelectionEntry& entry, int imagePosition);
    int placeOf(const QModelIndex& parent, const QString& text, std::uint32_t data) const;
    // The first child that is a folder (the leaves come first).
    int firstFolderRow(const QModelIndex& parent, int count) const;
    // The first leaf in [first, end) whose text is greater, ignoring case; `end` when none is.
    int firstGreaterLeaf(const QModelIndex& parent, int first, int end, const QString& text) const;
    QModelIndex findFolder(const QModelIndex& parent, QStringView name, std::uint16_t lowWord) const;
    // Finds or makes the folder of one path component below the parent.
    QModelIndex folderOf(const QModelIndex& parent, QStringView component, bool top, std::uint32_t source);
    QModelIndex insertAt(
        const QModelIndex& parent, int row, const QString& text, int imagePosition, std::uint32_t data);
    std::uint32_t dataOf(const QModelIndex& parent, int row) const;
    const QString& textOf(const QModelIndex& parent, int row) const;

    ui::TreeItemModel& m_model;
    int m_category;
    // By parent (its internal pointer; null for the root): the rows of its
    // "Help" and "Edit" nodes, in order.
    std::unordered_map<const void*, std::vector<int>> m_pinned;
};

} // namespace tw::selection
