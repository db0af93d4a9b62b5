#pragma once
// The toolbar of the GSM address book dialog (779): New, Copy, Delete,
// Properties, a separator and Export, with pictures drawn here. UI thread
// only.

#include "console/ui/UiResources.h"

namespace tw::alarms {

ui::ToolbarResource AddressBookToolbar();

} // namespace tw::alarms
