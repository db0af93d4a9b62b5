#pragma once
// A name the user or a definition gave, made fit for a menu item, a tab or a
// button: each ampersand doubled, so that Qt shows it as typed and takes no
// keyboard mnemonic from the name.

#include <QString>

namespace tw::ui {

QString EscapeMnemonics(QString text);

} // namespace tw::ui
