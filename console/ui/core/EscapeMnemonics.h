#pragma once
// Texts of menu items, tabs and buttons and their keyboard mnemonics.

#include <QString>

namespace tw::ui {

// A name the user or a definition gave, made fit for a menu item, a tab or a
// button: each ampersand doubled, so that Qt shows it as typed and takes no
// keyboard mnemonic from the name.
QString EscapeMnemonics(QString text);

// A menu item's text as Qt shows it, for a list of commands: a doubled
// ampersand is one ampersand, any other ampersand (the mnemonic marker) is
// left out.
QString WithoutMnemonics(const QString& text);

} // namespace tw::ui
