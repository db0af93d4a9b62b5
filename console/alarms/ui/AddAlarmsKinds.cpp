/*
 * Defines the two rows that set up the Add dialogs. An entry without comment lines shows an empty
 * comment, because value(0) tolerates an empty list.
 */
#include "console/alarms/ui/AddAlarmsKinds.h"

namespace tw::alarms {

const definitions::AddKindRow<CFilterDefinitionList> kAddFilters { 1, "Filters", false,
    [](const CFilterDefinitionList& store, int index) { return store.GetAt(index).GetCommentLines().value(0); },
    nullptr };

const definitions::AddKindRow<CAlarmDefinitionList> kAddAlarms { 6, "Alarms", false,
    [](const CAlarmDefinitionList& store, int index) { return store.GetAt(index).GetComment().value(0); }, nullptr };

} // namespace tw::alarms
