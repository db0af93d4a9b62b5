#include "console/alarms/ui/FilterWizardCommand.h"

#include "console/alarms/FilterDefinitionList.h"
#include "console/alarms/ui/CFilterPropertySheet.h"
#include "console/core/MessageBoxPresenter.h"

namespace tw::alarms {

bool RunFilterWizard(
    QWidget* parent, const WizardDisplay& display, CFilterDefinitionList& filters, const FilterEditorContext& context)
{
    CAlarmFilterWizard wizard(
        parent, display, display.caption, false, context.definitions, context.boxes, context.settings);
    if (wizard.exec() != QDialog::Accepted)
        return false;
    QStringList titles;
    QStringList folders;
    filters.GetTitles(titles);
    filters.GetFolders(folders);
    CFilterPropertySheet sheet(parent, wizard.GetFilter(), true, titles, folders, true, context);
    if (sheet.exec() != QDialog::Accepted)
        return false;
    const CFilterDefinition& filter = sheet.GetDefinition();
    if (sheet.IsOverwrite())
        filters.Update(filter.GetTitle(), filter);
    else
        filters.Add(filter);
    QString error;
    if (!filters.Save(error)) {
        context.boxes.showError(
            QStringLiteral("Filter Wizard"), QStringLiteral("The filters could not be saved: %1").arg(error));
        return false;
    }
    return true;
}

} // namespace tw::alarms
