#pragma once
// The console's main menu (menu resource 128) as data: its eleven
// top-level popups in order, each a list of items in order. An item names
// the submenu that holds it (empty for the popup itself); the items of one
// submenu follow one another, and the submenu stands where its first item
// does. Command 0 is a separator. Placeholder items (33000 "Dummy", 35000
// "Window list", 34075 "XYZ") are replaced when the menus are filled.

#include <QList>
#include <QString>

class QMenuBar;
class QWidget;

namespace tw::ui {
class CommandMap;
}

namespace tw::shell {

struct MainMenuItem {
    int command = 0;
    QString text;
    // The submenu that holds the item, empty for the popup itself; a
    // submenu of a submenu is the path of their captions joined by
    // kSubmenuLevels ("KOR &Users > Become User").
    QString submenu;
};

inline constexpr const char* kSubmenuLevels = " > ";

struct MainMenuPopup {
    QString title;
    QList<MainMenuItem> items;
};

inline constexpr int kMainMenuId = 128;

const QList<MainMenuPopup>& MainMenuResource();

// Builds the menu bar (object name "Menu Bar") from the actions of
// `commands`, giving each action its item's text.
QMenuBar* BuildMainMenuBar(ui::CommandMap& commands, QWidget* parent);

} // namespace tw::shell
