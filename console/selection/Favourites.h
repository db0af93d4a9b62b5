#pragma once
// The user's favourites as the selection panes, the favourites menu and the
// frame read them: collections of nodes, one collection current. The
// favourites store implements it; until it is built the frame's neighbours
// answer with none. UI thread only.

#include <QString>
#include <QStringList>

namespace tw::selection {

// One node of the user's favourites: a folder (type kFolder) holding
// nodes, or a favourite that names one definition.
class FavouriteNode {
public:
    static constexpr int kFolder = 10;
    // Types that act on the active display.
    static constexpr int kAlarm = 1;
    static constexpr int kFilter = 2;

    virtual ~FavouriteNode() = default;
    // The node's key: its number in the whole tree, a node before its
    // children.
    virtual int GetNumber() const = 0;
    virtual QString GetCaption() const = 0;
    virtual int GetType() const = 0;
    virtual int GetChildCount() const = 0;
    // Null outside 0 to the count less one.
    virtual FavouriteNode* GetChild(int index) = 0;
    // Its picture's index in the favourites menu's image table.
    virtual int GetImage() const = 0;
    // Whether the definition it names can be found.
    virtual bool IsAvailable() const = 0;
    // The access-control lines of that definition.
    virtual QStringList GetAccessLines() const = 0;
    // Opens that definition.
    virtual void Open() = 0;
};

// The user's favourites: collections of nodes, one of them current.
class Favourites {
public:
    virtual ~Favourites() = default;
    // The name of the current collection.
    virtual QString GetCollectionName() const = 0;
    // The top-level nodes of the current collection.
    virtual int GetFavouriteCount() const = 0;
    // Null outside 0 to the count less one.
    virtual FavouriteNode* GetFavourite(int index) = 0;
    // The node with that number in any collection; null when none has it.
    virtual FavouriteNode* FindFavourite(int number) = 0;
};

} // namespace tw::selection
