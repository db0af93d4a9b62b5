/*
 * Chains the filter wizard to the storing of its result; cancelling the wizard returns false
 * before anything is stored.
 */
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
    // The factory captures `filters` by reference, so `kind` must not outlive this call.
    WizardStoreKind<CFilterDefinitionList> kind(
        filters, [&] { return std::make_unique<CFilterDefinitionList>(filters.GetServices()); }, 1,
        QStringLiteral("Filters"));
    // value() throws std::bad_optional_access when no store is set, and this shows only after the
    // wizard was accepted.
    return StoreNewDefinition<CFilterPropertySheet>(
        parent, wizard.GetFilter(), filters, kind, context, context.store.value());
}

} // namespace tw::alarms
