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
    if (wizard.exec() != QDialog::Accepted)
        return false;
    return StoreNewDefinition<CAlarmCreate>(parent, wizard.GetAlarm(), alarms, context, editors.boxes,
        QStringLiteral("Alarm Wizard"), QStringLiteral("alarms"));
}

} // namespace tw::alarms
