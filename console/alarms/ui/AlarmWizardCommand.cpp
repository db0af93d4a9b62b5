/*
 * Runs the alarm and filter wizard and, once that is accepted, passes its alarm to
 * StoreNewDefinition, whose result is the command's result.
 */
#include "console/alarms/ui/AlarmWizardCommand.h"

#include "console/alarms/AlarmDefinitionList.h"
#include "console/alarms/ui/CAlarmCreate.h"
#include "console/alarms/ui/StoreNewDefinition.h"

namespace tw::alarms {

bool RunAlarmWizard(
    QWidget* parent, const WizardDisplay& display, CAlarmDefinitionList& alarms, const AlarmEditorContext& context)
{
    const FilterEditorContext& editors = context.editors;
    CAlarmFilterWizard wizard(
        parent, display, display.caption, true, editors.definitions, editors.boxes, editors.settings);
    // Cancelling here ends the command before the alarm list is touched.
    if (wizard.exec() != QDialog::Accepted)
        return false;
    WizardStoreKind<CAlarmDefinitionList> kind(
        alarms, [&] { return std::make_unique<CAlarmDefinitionList>(alarms.GetServices(), alarms.Includes()); }, 6,
        QStringLiteral("Alarms"));
    // The store is unwrapped only at this point, so it must be set by then.
    return StoreNewDefinition<CAlarmCreate>(parent, wizard.GetAlarm(), alarms, kind, context, editors.store.value());
}

} // namespace tw::alarms
