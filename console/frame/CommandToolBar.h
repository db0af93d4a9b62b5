#pragma once
// A document window's own toolbar filled from a toolbar resource: per
// button the window's action of its command with the resource's picture,
// the status tip of its prompt and the tooltip the command texts give
// (CCommandTexts::GetToolTipText); separators where the resource has them.
// The buttons start in the states the window's map gives them, a command
// without handler disabled. UI thread only.

#include "console/ui/CommandMap.h"
#include "console/ui/UiResources.h"

class QToolBar;

namespace tw::shell {

class CCommandTexts;

void FillCommandToolBar(
    QToolBar& bar, ui::CommandMap& commands, const ui::ToolbarResource& toolbar, const CCommandTexts& texts);

} // namespace tw::shell
