/*
 * Binds the shared Add dialog to custom displays; value(0) gives an empty comment when a display
 * has no description.
 */
#include "console/customdisplay/ui/AddCustomDisplaysKind.h"

namespace tw::customdisplay {

const definitions::AddKindRow<CCusDspList> kAddCustomDisplays { 2, "Custom Displays", true,
    [](const CCusDspList& store, int index) { return store.GetAt(index).GetDescription().value(0); },
    [](CCusDspList& store) { store.ResetEntries(); } };

} // namespace tw::customdisplay
