#pragma once
// FavouritesMenu: the items of the main frame's favourites popup and the
// commands behind them. Build numbers the nodes of the current collection
// from 36000 in the order it adds them (a folder takes a number for its
// sub-popup too) and records each number with the node's key, a folder's
// with no key; the numbers are valid until the next Build.
//
// As the frame router's interceptor it takes exactly the numbers of the
// table: a favourite's command finds the node by its key and opens it; its
// item is enabled while the definition is available, the session holds a
// right on it, and, for an alarm or a filter, a display window is active.
// A folder's item is enabled; an item whose node is gone keeps its state.
//
// The items are the actions of the router's bar map (so the router's idle
// pass keeps them up to date); the sub-popups and the separator belong to
// the popup. The favourites and the bar map must outlive the menu. UI
// thread only.

#include "console/frame/CommandRouter.h"
#include "console/shell/ui/MainFrameNeighbours.h"

#include <QIcon>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QMenu;

namespace tw::shell {

class FavouritesMenu final : public CommandInterceptor {
public:
    static constexpr int kFirstCommand = 36000;
    // The favourites menu's pictures (bitmaps), by a node's image index.
    static constexpr std::array<int, 15> kFavouriteMenuImages
        = { 921, 918, 922, 920, 923, 919, 919, 927, 928, 933, 932, 931, 930, 929, 919 };
    static constexpr int kIconSize = 20;

    struct Slot {
        // The node's number; none for a folder.
        std::optional<int> key;
        int command = 0;
    };

    // Whether the session holds a right on a definition with those access
    // lines.
    using AccessTest = std::function<bool(const QStringList& accessLines)>;
    // Whether a display window is the active document window.
    using DisplayTest = std::function<bool()>;

    FavouritesMenu(Favourites& favourites, ui::CommandMap& bars, AccessTest access, DisplayTest displayActive);

    // Forgets the table.
    void Clear();
    // Adds the current collection's nodes to `popup` (after what it holds,
    // a separator before the first) and records their numbers.
    void Build(QMenu& popup);
    const std::vector<Slot>& Table() const { return m_table; }

    // 1 for a favourite; 1 and all nodes below it for a folder.
    static int CountFavouriteNodes(FavouriteNode& node);
    // The picture of that image index; a null icon when there is none.
    static QIcon FavouriteImage(int image);

    bool Takes(int command) const override;
    void OnCommand(int command) override;
    void OnUpdateCommand(int command, QAction& action) override;

private:
    void AddFavouriteMenuItems(QMenu& popup, FavouriteNode& node);
    const Slot* slotOf(int command) const;

    Favourites& m_favourites;
    ui::CommandMap& m_bars;
    AccessTest m_access;
    DisplayTest m_displayActive;
    std::vector<Slot> m_table;
    int m_nextCommand = kFirstCommand;
};

} // namespace tw::shell
