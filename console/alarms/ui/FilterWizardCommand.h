#pragma once
// The display's "Filter Wi&zard": the wizard over the display's selected
// entries, then the filter sheet on its filter (a new filter, overwriting
// allowed). On OK the filter replaces the stored one of its title when the
// sheet agreed to overwrite it, else it is added, stored as the definitions
// manager stores (StoreNewDefinition.h) through the context's store, which
// must be set. UI thread only.

#include "console/alarms/ui/CAlarmFilterWizard.h"
#include "console/alarms/ui/FilterEditorContext.h"

namespace tw::alarms {

class CFilterDefinitionList;

// True when a filter was stored and the list saved.
bool RunFilterWizard(
    QWidget* parent, const WizardDisplay& display, CFilterDefinitionList& filters, const FilterEditorContext& context);

} // namespace tw::alarms
