#pragma once
// The Add dialogs of display filters (1) and alarm definitions (6), each a
// row of CAddDefinitionsFor and an alias under the dialog's own name. Both
// show the first comment line of an entry as its comment.

#include "console/definitions/ui/AddDefinitionsFor.h"

#include "console/alarms/AlarmDefinitionList.h"
#include "console/alarms/FilterDefinitionList.h"

namespace tw::alarms {

extern const definitions::AddKindRow<CFilterDefinitionList> kAddFilters;
extern const definitions::AddKindRow<CAlarmDefinitionList> kAddAlarms;

using CAddFiltersDlg = definitions::CAddDefinitionsFor<CFilterDefinitionList>;
using CAddAlarmsDlg = definitions::CAddDefinitionsFor<CAlarmDefinitionList>;

} // namespace tw::alarms
