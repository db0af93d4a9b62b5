#pragma once
// The display's "Alarm &Wizard": the alarm and filter wizard over the
// display's selected entries, then the alarm definition wizard on its
// alarm (a new definition, overwriting allowed). On OK the alarm replaces
// the stored one of its title when the wizard agreed to overwrite it, else
// it is added, stored as the definitions manager stores
// (StoreNewDefinition.h) through the editors' store, which must be set. UI
// thread only.

#include "console/alarms/ui/AlarmEditorContext.h"
#include "console/alarms/ui/CAlarmFilterWizard.h"

namespace tw::alarms {

class CAlarmDefinitionList;

// True when an alarm was stored and the list saved.
bool RunAlarmWizard(
    QWidget* parent, const WizardDisplay& display, CAlarmDefinitionList& alarms, const AlarmEditorContext& context);

} // namespace tw::alarms
