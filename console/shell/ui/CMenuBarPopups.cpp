/*
 * Finds the wanted popups in one pass over the frame's menu bar, using a table that pairs each
 * caption with the field to fill.
 */
#include "console/shell/ui/CMenuBarPopups.h"

#include "console/shell/ui/CMainFrame.h"

#include <QMenu>
#include <QMenuBar>

#include <utility>

namespace tw::shell {

void CMenuBarPopups::Find(CMainFrame& frame, bool refresh)
{
    *this = CMenuBarPopups();
    if (refresh)
        frame.RefreshWindowMenu();
    const std::pair<const char*, QMenu**> wanted[] = {
        { "&Layout", &layout },
        { "&Options", &options },
        { "Displa&y", &display },
        { "&Chart", &chart },
    };
    int found = 0;
    for (QAction* action : frame.menuBar()->actions()) {
        if (found == 4)
            break;
        if (action->menu() == nullptr)
            continue;
        for (const auto& [caption, popup] : wanted) {
            // The null test lets the first popup with a caption win; a duplicate neither replaces
            // it nor counts towards the four.
            if (*popup == nullptr && action->text() == QLatin1StringView(caption)) {
                *popup = action->menu();
                ++found;
            }
        }
    }
}

} // namespace tw::shell
