#pragma once
// The category buttons of a selection pane: the table of categories in
// button order, which of them a pane shows, and their texts. Pure.
//
// A category is shown in the favourites pane when it is the Favorites
// category; in the main pane when it is not, the session's rights allow it
// (CategoryAllowed) and its bit of the pane's selection-state word
// ("Selection Window Panes") is set. In the simple user-interface mode the
// state word keeps only Sessions and Filters. A pane that would show
// nothing shows Filters, and its state word becomes Filters alone.

#include <QList>
#include <QString>

#include <cstdint>
#include <span>

namespace tw::shell {
class SessionPrivileges;
}

namespace tw::selection {

struct CategoryRow {
    int number;
    const char* text;
};

// The state-word bits the simple user-interface mode keeps, and the word
// of a pane that could show nothing else.
inline constexpr std::uint32_t kSimpleUiStateMask = 0x21;
inline constexpr std::uint32_t kFallbackState = 0x20;

std::span<const CategoryRow> CategoryTable();
// The rights rule of a main-pane category (Favorites: false).
bool CategoryAllowed(int category, const shell::SessionPrivileges& rights);

struct ShownCategories {
    // In button order.
    QList<int> categories;
    // Nothing else could be shown: the pane's state word becomes kFallbackState.
    bool fallback = false;
};
ShownCategories ChooseCategories(
    const shell::SessionPrivileges& rights, std::uint32_t stateWord, bool favouritesPane, bool mainPane, bool simpleUi);
// The button's text; for Favorites "Favorites: " ("Bookmarks: " in the
// simple mode) and the collection's name with every "&" doubled.
QString CategoryButtonText(int category, const QString& collection, bool simpleUi);

} // namespace tw::selection
