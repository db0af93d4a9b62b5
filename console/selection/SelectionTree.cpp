/*
 * Builds one category's tree by turning each entry's path into nested folders and putting its
 * title in the last of them as a leaf. A fill clears the model, then sends its entries through
 * insertEntry, which walks the path with folderOf and places the leaf with InsertSorted. The row
 * comes from placeOf, which searches by halves and so needs leaves above folders and both in
 * order. Every new node goes in through insertAt, which keeps the row lists in m_pinned in step
 * with the model. Sort prefixes are stripped last, because the searches compare the texts with
 * their prefixes still on.
 */
#include "console/selection/SelectionTree.h"

#include "console/selection/SelectionNodes.h"
#include "console/selection/SelectionPaths.h"
#include "console/ui/core/TreeItemModel.h"

#include <QStringTokenizer>

#include <algorithm>

namespace tw::selection {

namespace selection_tree {

// The order of texts compared character by character in lower case: ASCII
// letters directly, any other character by its lower-case form.
int CompareNoCase(QStringView a, QStringView b)
{
    // Only the shared length is compared here; the lengths decide afterwards if no character
    // differs.
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x == y)
            continue;
        // Folding to lower case also settles where signs go: "_" (95) comes before "a" (97), so
        // "_x" sorts above "Ax", where folding to upper case would put it below.
        x = x < 128 ? char16_t(x >= 'A' && x <= 'Z' ? x + 32 : x) : QChar::toLower(x);
        y = y < 128 ? char16_t(y >= 'A' && y <= 'Z' ? y + 32 : y) : QChar::toLower(y);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // A text that is the beginning of the other comes first: "Disk" before "Disk 2".
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool GreaterNoCase(QStringView a, QStringView b)
{
    return CompareNoCase(a, b) > 0;
}

// A folder's key "%u %s": its low word (always five digits), then its text.
int CompareFolderKeys(std::uint16_t lowA, QStringView textA, std::uint16_t lowB, QStringView textB)
{
    // With five digits in each number, the numeric order equals the text order of the keys, so no
    // key string has to be built.
    if (lowA != lowB)
        return lowA < lowB ? -1 : 1;
    return CompareNoCase(textA, textB);
}

bool IsMarked(QStringView component)
{
    // A lone "+" both starts and ends with the sign; the length test keeps it a plain name. "++"
    // passes and names a folder with an empty text.
    return component.size() >= 2 && component.startsWith(QLatin1Char('+')) && component.endsWith(QLatin1Char('+'));
}

struct FolderStyle {
    std::uint16_t lowWord;
    int image;
};

// A top folder by the type of its source.
FolderStyle TopFolderStyle(QStringView name, int sourceType)
{
    switch (sourceType) {
    case kMappedUserSource:
        return { kMappedUserFolder, kMappedUserImage };
    case kMappedLibrarySource:
        return { kMappedLibraryFolder, kFolderImage };
    default:
        // Both libraries share one low word, so only their texts order them: "KOR Library" above
        // "Own Library". The name changes nothing but the image.
        return { kOwnFolder, name == QLatin1StringView(kKorLibrary) ? kLibraryFolderImage : kOwnFolderImage };
    }
}

bool IsPinned(std::uint32_t data)
{
    // Looks at the low word alone, so a caller that may hold a folder's data has to test IsFolder
    // as well, as insertAt does.
    const std::uint16_t low = LowWord(data);
    return low == kEditIndex || low == kHelpIndex;
}

// "{x}name" and "{xyz}name" without the prefix; any other text unchanged.
QString WithoutSortPrefix(const QString& text)
{
    // "{a}Disks" has its brace at position 2 and "{abc}Disks" at position 4, and both give
    // "Disks". "{ab}Disks" has it at position 3 and stays whole. The length tests keep at() inside
    // short texts such as "{".
    if (!text.startsWith(QLatin1Char('{')))
        return text;
    if (text.size() > 2 && text.at(2) == QLatin1Char('}'))
        return text.mid(3);
    if (text.size() > 4 && text.at(4) == QLatin1Char('}'))
        return text.mid(5);
    return text;
}

} // namespace selection_tree

using namespace selection_tree;

SelectionTree::SelectionTree(ui::TreeItemModel& model, int category)
    : m_model(model)
    , m_category(category)
{
}

void SelectionTree::Clear()
{
    // The row lists are keyed by node pointers and hold rows of the old content, so they must go
    // together with the nodes; a list left behind would misdirect the next search.
    m_model.Clear();
    m_pinned.clear();
}

std::uint32_t SelectionTree::dataOf(const QModelIndex& parent, int row) const
{
    return std::uint32_t(m_model.ChildData(parent, row));
}

const QString& SelectionTree::textOf(const QModelIndex& parent, int row) const
{
    return m_model.ChildText(parent, row);
}

int SelectionTree::firstFolderRow(const QModelIndex& parent, int count) const
{
    // Needs every leaf above every folder. For leaf, leaf, folder, folder the middle 2 is a
    // folder, then 1 is a leaf, and the result is 2. Without folders the result is the count.
    int low = 0;
    int high = count;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (IsFolder(dataOf(parent, middle)))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

int SelectionTree::firstGreaterLeaf(const QModelIndex& parent, int first, int end, const QString& text) const
{
    // Equal titles count as not greater, so a new leaf lands below those already there and keeps
    // the order of insertion.
    while (first < end) {
        const int middle = first + (end - first) / 2;
        if (GreaterNoCase(textOf(parent, middle), text))
            end = middle;
        else
            first = middle + 1;
    }
    return first;
}

int SelectionTree::placeOf(const QModelIndex& parent, const QString& text, std::uint32_t data) const
{
    const int count = m_model.rowCount(parent);
    // Appending lets leaves and folders mix in this tree, so none of the searches by halves below
    // may run on it.
    if (m_category == kFavoritesCategory)
        return count;
    if (count == 0)
        return 0;
    const std::uint16_t low = LowWord(data);
    // Either order of insertion ends as "Help", "Edit": "Edit" goes to row 1 if "Help" is there,
    // and a later "Help" takes row 0 and pushes "Edit" down. The test is on the exact text of the
    // first child.
    if (low == kEditIndex)
        return textOf(parent, 0) == QLatin1StringView("Help") ? 1 : 0;
    if (low == kHelpIndex)
        return 0;
    const int leaves = firstFolderRow(parent, count);
    if (IsFolder(data)) {
        // Finds the first folder with a greater key, so a folder whose key differs only in case
        // goes below its equals.
        int first = leaves;
        int end = count;
        while (first < end) {
            const int middle = first + (end - first) / 2;
            if (CompareFolderKeys(LowWord(dataOf(parent, middle)), textOf(parent, middle), low, text) > 0)
                end = middle;
            else
                first = middle + 1;
        }
        return first;
    }
    if (leaves == 0)
        return 0;
    // The leaves between two "Help" or "Edit" nodes are in title order; the
    // scan from the top stops at the first greater one, run by run.
    int first = 0;
    // A pinned node is compared like any other leaf. With "Help" in row 0, then "Alpha" and
    // "Kilo", the title "Beta" gets row 0, because "Help" is already greater; "Lima" passes
    // "Help", finds nothing greater in rows 1 and 2 and gets row 3.
    const auto pinned = m_pinned.find(parent.internalPointer());
    if (pinned != m_pinned.end()) {
        for (const int row : pinned->second) {
            if (row >= leaves)
                break;
            const int found = firstGreaterLeaf(parent, first, row, text);
            if (found < row)
                return found;
            if (GreaterNoCase(textOf(parent, row), text))
                return row;
            // The pinned node was not greater, so the next run starts just below it.
            first = row + 1;
        }
    }
    return firstGreaterLeaf(parent, first, leaves, text);
}

QModelIndex SelectionTree::insertAt(
    const QModelIndex& parent, int row, const QString& text, int imagePosition, std::uint32_t data)
{
    const bool pins = IsPinned(data) && !IsFolder(data);
    auto pinned = m_pinned.find(parent.internalPointer());
    // A parent gets a row list only with its first pinned node; other parents cost no more than
    // the lookup.
    if (pinned == m_pinned.end() && pins)
        pinned = m_pinned.emplace(parent.internalPointer(), std::vector<int>()).first;
    // Rows at or below the new one move down first, and only then is the new row added, or it
    // would be shifted too. With "Edit" in row 0, a "Help" put at 0 turns {0} into {1} and then
    // into {0, 1}.
    if (pinned != m_pinned.end()) {
        for (int& pinnedRow : pinned->second) {
            if (pinnedRow >= row)
                ++pinnedRow;
        }
        if (pins)
            pinned->second.insert(std::upper_bound(pinned->second.begin(), pinned->second.end(), row), row);
    }
    return m_model.InsertItemAt(text, ListIndex(imagePosition), data, parent, row);
}

QModelIndex SelectionTree::InsertSorted(
    const QModelIndex& parent, const QString& text, int imagePosition, std::uint32_t data)
{
    // Only the two plain folder images are exchanged, so a display titled "Saved" with an image of
    // its own keeps it.
    if (m_category == kDisplaysCategory && text == QLatin1StringView("Saved")) {
        if (imagePosition == kFolderImage)
            imagePosition = kSavedFolderImage;
        else if (imagePosition == kOpenFolderImage)
            imagePosition = kOpenSavedFolderImage;
    }
    return insertAt(parent, placeOf(parent, text, data), text, imagePosition, data);
}

QModelIndex SelectionTree::InsertAtRoot(int row, const QString& text, int imagePosition, std::uint32_t data)
{
    // A negative row becomes the top and one past the end appends.
    return insertAt({}, std::clamp(row, 0, m_model.rowCount()), text, imagePosition, data);
}

QModelIndex SelectionTree::findFolder(const QModelIndex& parent, QStringView name, std::uint16_t lowWord) const
{
    const int count = m_model.rowCount(parent);
    int first = 0;
    if (m_category != kFavoritesCategory) {
        // Folders with the key of the name lie together among the folders.
        int end = count;
        // Finds the first folder whose key is not smaller. Keys ignore case but names do not, so
        // "DISKS" and "Disks" are neighbours with one key and still two folders; the loop below
        // tells them apart.
        first = firstFolderRow(parent, count);
        while (first < end) {
            const int middle = first + (end - first) / 2;
            if (CompareFolderKeys(LowWord(dataOf(parent, middle)), textOf(parent, middle), lowWord, name) >= 0)
                end = middle;
            else
                first = middle + 1;
        }
    }
    for (int row = first; row < count; ++row) {
        const std::uint32_t data = dataOf(parent, row);
        const QString& text = textOf(parent, row);
        if (text == name && LowWord(data) == lowWord)
            return m_model.index(row, 0, parent);
        // Equal keys are adjacent, so the first different key ends the search. In the Favorites
        // tree nothing is sorted and the loop has to go through all children.
        if (m_category != kFavoritesCategory && CompareFolderKeys(LowWord(data), text, lowWord, name) != 0)
            break;
    }
    return {};
}

QModelIndex SelectionTree::folderOf(const QModelIndex& parent, QStringView component, bool top, std::uint32_t source)
{
    // At the top a folder is named as the component is; below it a marked
    // component names the folder without its plus signs.
    const bool marked = !top && IsMarked(component);
    // "+Net+" becomes "Net". It has the same low word as a plain "Net", so both lead to one
    // folder, which keeps the image of whichever came first.
    const QStringView name = marked ? component.mid(1, component.size() - 2) : component;
    const FolderStyle style = top ? TopFolderStyle(component, SourceTypeOf(source))
                                  : FolderStyle { kOwnFolder, marked ? kMarkedFolderImage : kFolderImage };
    const QModelIndex found = findFolder(parent, name, style.lowWord);
    if (found.isValid())
        return found;
    // A mapped top folder carries the upper half of the source word in its data. The search
    // ignores that half, so sources of one type and name share the folder made for the first.
    const bool mapped = top && style.lowWord != kOwnFolder;
    return InsertSorted(
        parent, name.toString(), style.image, NodeData(mapped ? std::uint16_t(source >> 16) : 0, style.lowWord));
}

QModelIndex SelectionTree::InsertUnderFolders(const QModelIndex& parent, const QStringList& components, int depth,
    const QString& title, std::uint32_t data, int imagePosition, std::uint32_t source)
{
    // With a depth at or past the end of the components no folder is made and the leaf goes
    // straight into the parent.
    QModelIndex folder = parent;
    for (; depth < components.size(); ++depth)
        folder = folderOf(folder, components.at(depth), depth == 0, source);
    if (!title.isEmpty())
        InsertSorted(folder, title, imagePosition, data);
    return folder;
}

void SelectionTree::StripSortPrefixes(const QModelIndex& parent)
{
    // Renames without moving rows: "{a}Zoo" above "{b}Ape" becomes "Zoo" above "Ape". The folders
    // may then be out of key order, so sorted insertions and folder searches belong before this
    // call. Leaf titles keep their prefixes.
    const int count = m_model.rowCount(parent);
    for (int row = 0; row < count; ++row) {
        const QModelIndex child = m_model.index(row, 0, parent);
        if (!IsFolder(std::uint32_t(m_model.ItemData(child))))
            continue;
        const QString text = m_model.Text(child);
        const QString stripped = WithoutSortPrefix(text);
        if (stripped != text)
            m_model.setData(child, stripped);
        StripSortPrefixes(child);
    }
}

void SelectionTree::insertEntry(const SelectionEntry& entry, int imagePosition)
{
    const std::uint32_t data = NodeData(entry.kind, std::uint16_t(entry.index & 0xFFFF));
    if (entry.path.isEmpty()) {
        InsertSorted({}, entry.title, imagePosition, data);
        return;
    }
    QModelIndex folder;
    bool top = true;
    // Two backslashes in a row yield an empty component and thus a folder without a name. Each
    // step inserts only below the folder in hand, so that folder's index stays valid.
    for (const QStringView component : QStringTokenizer(entry.path, u'\\')) {
        folder = folderOf(folder, component, top, entry.source);
        top = false;
    }
    if (!entry.title.isEmpty())
        InsertSorted(folder, entry.title, imagePosition, data);
}

void SelectionTree::FillSorted(SelectionEntries entries, int imagePosition, bool canEdit)
{
    Clear();
    // Placement ignores case, so this order decides among titles equal but for case, "Disk" before
    // "disk", and it sets the order of the entries at the root. Being stable, it leaves identical
    // titles as they were given.
    std::stable_sort(entries.begin(), entries.end(),
        [](const SelectionEntry& a, const SelectionEntry& b) { return a.title < b.title; });
    const auto kind = std::uint16_t(m_category);
    // The first pass puts only folders at the root, so counting up from row 0 in the second keeps
    // the pathless entries above them and in sorted order.
    int rootRow = 0;
    for (const SelectionEntry& entry : entries) {
        if (entry.path.isEmpty())
            continue;
        const int image = entry.index == kHelpIndex ? kHelpImage
            : entry.index == kEditIndex             ? kEditImage
                                                    : imagePosition;
        // Works on a copy so that the node's kind is the tree's category, whatever kind the entry
        // brought.
        SelectionEntry placed = entry;
        placed.kind = kind;
        insertEntry(placed, image);
    }
    for (const SelectionEntry& entry : entries) {
        if (entry.path.isEmpty())
            InsertAtRoot(rootRow++, entry.title, imagePosition, NodeData(kind, std::uint16_t(entry.index & 0xFFFF)));
    }
    const QStringList ownLibrary { QLatin1StringView(kOwnLibrary) };
    // "Own Library" is made here if no entry has made it, so an editable tree shows "Edit" even
    // when it has no definitions.
    if (canEdit)
        InsertUnderFolders(
            {}, ownLibrary, 0, QStringLiteral("Edit"), NodeData(kind, kEditIndex), kEditImage, kOwnSource);
    if (m_category == kAlarmsCategory || (m_category == kReportsCategory && !entries.empty()))
        InsertUnderFolders(
            {}, ownLibrary, 0, QStringLiteral("Help"), NodeData(kind, kHelpIndex), kHelpImage, kOwnSource);
    StripSortPrefixes();
}

void SelectionTree::FillInOrder(const SelectionEntries& entries, const std::function<bool(std::uint16_t kind)>& canEdit)
{
    Clear();
    for (const SelectionEntry& entry : entries) {
        // An "Edit" entry is recognised by its image here, not by its index.
        if (entry.image == kEditImage && !canEdit(entry.kind))
            continue;
        insertEntry(entry, entry.image);
    }
    StripSortPrefixes();
}

int SelectionTree::FillFavourites(const SelectionEntries& entries)
{
    Clear();
    for (const SelectionEntry& entry : entries)
        insertEntry(entry, entry.image);
    // Counts entries, not nodes: folders are left out and an entry without a title is included.
    return int(entries.size());
}

QModelIndex SelectionTree::FindEntry(const QString& library, const QString& title) const
{
    for (int row = 0; row < m_model.rowCount(); ++row) {
        // The first top folder of that name settles the result, even when the title is not in it.
        // After a fill that strips prefixes, the name has to be given without one.
        if (IsFolder(dataOf({}, row)) && textOf({}, row) == library)
            return findLeaf(m_model.index(row, 0), title);
    }
    return {};
}

QModelIndex SelectionTree::findLeaf(const QModelIndex& parent, const QString& title) const
{
    for (int row = 0; row < m_model.rowCount(parent); ++row) {
        const std::uint32_t data = dataOf(parent, row);
        if (IsFolder(data)) {
            // Leaves come before subfolders in a sorted tree, so a title directly in the folder
            // wins over the same title deeper down.
            if (const QModelIndex found = findLeaf(m_model.index(row, 0, parent), title); found.isValid())
                return found;
            continue;
        }
        const quint16 index = LowWord(data);
        if (index != kEditIndex && index != kHelpIndex && index != kRemoveIndex && textOf(parent, row) == title)
            return m_model.index(row, 0, parent);
    }
    return {};
}

} // namespace tw::selection
