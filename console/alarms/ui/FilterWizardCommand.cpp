#include "console/alarms/ui/FilterWizardCommand.h"

#include "console/alarms/FilterDefinitionList.h"
#include "console/alarms/ui/CFilterPropertySheet.h"
#include "console/alarms/ui/StoreNewDefinition.h"

namespace tw::alarms {

bool RunFilterWizard(
    QWidget* parent, const WizardDisplay& display, CFilterDefinitionList& filters, const FilterEditorContext& context)
{
    CAlarmFilterWizard wizard(
        parent, display, display.caption, false, context.definitions, context.boxes, context.settings);
    if (wizard.exec() != QDialog::Accepted)
        return false;
    return StoreNewDefinition<CFilterPropertySheet>(parent, wizard.GetFilter(), filters, context, context.boxes,
        QStringLiteral("Filter Wizard"), QStringLiteral("filters"));
}

} // namespace tw::alarms
