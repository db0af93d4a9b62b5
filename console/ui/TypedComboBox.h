#pragma once
// Editable combo boxes that keep what the user typed, as a drop-down combo
// box of the classic controls does. Qt gives an editable QComboBox a
// completer that fills a typed text in from the list, ignoring case, so a
// typed "web" would be stored as the offered "Webfarm". UI thread only.

class QComboBox;

namespace tw::ui {

// Makes the box editable without completion from its list; returns it.
// A line edit set on the box later brings Qt's completer back.
QComboBox* MakeTypedComboBox(QComboBox* box);

} // namespace tw::ui
