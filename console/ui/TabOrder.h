#pragma once
// The tab order of a window whose controls join it after its buttons (pages
// added once the window is built). UI thread only.

#include <initializer_list>

class QWidget;

namespace tw::ui {

// Moves the controls, in the given order, to the end of the window's focus
// chain, so that Tab reaches them after every other control. A control that
// takes no focus anchors nothing: each goes after the last control before
// it that takes the focus.
void MoveToEndOfTabOrder(QWidget& window, std::initializer_list<QWidget*> controls);

} // namespace tw::ui
