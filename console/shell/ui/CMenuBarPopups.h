#pragma once
// CMenuBarPopups: the four popups of the main frame's menu bar that other
// windows fill with their own items: "&Layout", "&Options", "Displa&y" and
// "&Chart", found by their exact caption (mnemonic included, case
// counting). A popup the menu bar does not hold stays null (runtime
// installation has no "&Chart"). The pointers belong to the menu bar and
// live as long as the frame. UI thread only.

class QMenu;

namespace tw::shell {

class CMainFrame;

struct CMenuBarPopups {
    QMenu* layout = nullptr;
    QMenu* options = nullptr;
    QMenu* display = nullptr;
    QMenu* chart = nullptr;

    // Clears the four, refreshes the frame's Window menu first when asked,
    // then walks the menu bar's popups from the first until all four are
    // found or the popups end.
    void Find(CMainFrame& frame, bool refresh);
};

} // namespace tw::shell
