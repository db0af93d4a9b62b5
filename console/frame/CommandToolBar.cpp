#include "console/frame/CommandToolBar.h"

#include "console/frame/CCommandTexts.h"

#include <QToolBar>

namespace tw::shell {

void FillCommandToolBar(
    QToolBar& bar, ui::CommandMap& commands, const ui::ToolbarResource& toolbar, const CCommandTexts& texts)
{
    int picture = 0;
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
    }
}

} // namespace tw::shell
