#pragma once
// The Add dialog of custom displays: number 2, "Add Custom Displays", the
// third conflict mode allowed (keep the user's own menu entries and
// preserved columns), every parsed display brought to its complete state,
// the first description line as comment.

#include "console/customdisplay/CusDspList.h"
#include "console/definitions/ui/AddDefinitionsFor.h"

namespace tw::customdisplay {

extern const definitions::AddKindRow<CCusDspList> kAddCustomDisplays;

using CAddCustomDisplaysDlg = definitions::CAddDefinitionsFor<CCusDspList>;

} // namespace tw::customdisplay
