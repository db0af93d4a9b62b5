#pragma once
// One node of a favourites tree: a folder (the root, a collection or a folder
// inside one) or a favourite that refers to one definition of some owner.
// A node owns its children alone; copies are deep, and resetting or
// destroying a node releases its whole subtree. No locking.

#include <QString>

#include <vector>

namespace tw {

class CFavouriteNode final {
public:
    // What the node stands for (line code 104 of the favourites files).
    enum Type : int {
        kDisplay = 0,
        kAlarm = 1,
        kFilter = 2,
        kReport = 3,
        kTask = 4,
        kFolder = 10,
    };
    // Whose definition a favourite refers to (line code 105).
    enum OwnerKind : int {
        kMappedLibrary = 1, // the owner name is the library's name
        kMappedUser = 2, // the owner name is the user's name
        kOwnLibrary = 3, // "Own Library"
        kCachedDefinition = 4, // a definition from the favourites' cached copies
        kBuiltInLibrary = 5, // "KOR Library"
        kCachedLibraryDefinition = 6,
        kCachedUserDefinition = 7,
    };

    // Number 0, empty texts, a display of a mapped library, no children.
    CFavouriteNode();

    // Returns the node to the state of a new one, releasing its children.
    CFavouriteNode& Reset();

    int GetChildCount() const { return int(children.size()); }
    bool operator==(const CFavouriteNode&) const = default;

    // Position among the nodes of one tree (pre-order); -1 for a child just
    // added, until the tree is numbered again.
    int number = 0;
    QString ownerName; // line code 101
    QString definitionName; // line code 102
    QString title; // line code 103: the text shown in the trees
    int type = kDisplay;
    int ownerKind = kMappedLibrary;
    std::vector<CFavouriteNode> children;
};

} // namespace tw
