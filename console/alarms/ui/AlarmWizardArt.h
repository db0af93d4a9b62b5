#pragma once
// The pictures of the alarm definition wizard's pages, drawn here: the two
// stamp buttons of the General page, the test bar of the Criteria page (its
// large and small image lists, bitmaps 706 with 692 and 705 with 691: image
// 0 an empty test, 1 the same pressed, 2 a test with criteria) and the
// toolbars of the script pages (288) and of the e-mail page (874) with their
// commands and prompts. UI thread only.

#include "console/ui/CGfxOutBarCtrl.h"
#include "console/ui/UiResources.h"

#include <QIcon>

namespace tw::alarms {

enum ScriptPageCommand : int {
    ID_SCRIPT_OPEN = 32960,
    ID_SCRIPT_INSERT = 32961,
    ID_SCRIPT_SAVE = 32962,
    ID_SCRIPT_EDIT = 32963,
};

enum EmailPageCommand : int {
    ID_RULE_ADD = 32955,
    ID_RULE_DELETE = 32956,
    ID_RULE_UP = 32957,
    ID_RULE_DOWN = 32958,
    ID_RULE_UNDO = 32959,
    ID_RULE_REDO = 32970,
    ID_RULE_RESIZE = 32780,
    ID_RULE_EXPORT = 33659,
};

// The "Created" (558) and "Modified" (559) stamp buttons' pictures.
QIcon StampIcon(bool modified);

// The test bar's images, 32 x 32 (large) or 16 x 16.
ui::OutBarImageList TestBarImages(bool large);

// Open, Insert, Save, a separator, Edit.
ui::ToolbarResource ScriptPageToolbar();
// Add, Delete, Up, Down, Undo, Redo, Resize, Export, with separators after
// Delete, Down, Redo and Resize.
ui::ToolbarResource EmailPageToolbar();

} // namespace tw::alarms
