#pragma once
// The alarm report window's pictures, drawn here: its toolbar (474) with
// the button pictures of its bitmap (1013) and the commands' prompts, and
// the row pictures of bitmaps 714 (an alarm), 493 (information), 495
// (warning) and 494 (error), 16 x 16 each. UI thread only.

#include "console/ui/UiResources.h"

#include <QIcon>
#include <QList>

namespace tw::alarms {

ui::ToolbarResource AlarmReportToolbar();
// The row images: each of the four pictures twice, in the order above.
QList<QIcon> AlarmReportImages();

} // namespace tw::alarms
