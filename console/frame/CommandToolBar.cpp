#include "console/frame/CommandToolBar.h"

#include "console/frame/CCommandTexts.h"

#include <QToolBar>

namespace tw::shell {

void FillCommandToolBar(
    QToolBar& bar, ui::CommandMap& commands, const ui::ToolbarResource& toolbar, const CCommandTexts& texts)
{
    int picture = 0;
    QList<QAction*> buttons;
    for (const ui::ToolbarItemResource& item : toolbar.items) {
        if (item.command == 0) {
            bar.addSeparator();
            continue;
        }
        QAction* action = commands.Action(item.command);
        action->setIcon(QIcon(QPixmap::fromImage(toolbar.image(picture++))));
        action->setToolTip(texts.GetToolTipText(item.command, item.prompt));
        action->setStatusTip(item.prompt.section(u'\n', 0, 0));
        bar.addAction(action);
        buttons.append(action);
    }
    // A button whose command the window does not handle could only do
    // nothing: it shows disabled from the start, as the frame's menus show it.
    commands.UpdateCommandUI(buttons, true);
}

} // namespace tw::shell
