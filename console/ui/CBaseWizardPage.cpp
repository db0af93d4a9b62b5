/*
 * Offers each key to KeepDialogKeys first, so the base dialog handles just those it declines, and
 * hands page setup and activation to shared helpers.
 */
#include "console/ui/CBaseWizardPage.h"

#include "console/ui/WizardRequests.h"

#include <QKeyEvent>

namespace tw::ui {

CBaseWizardPage::CBaseWizardPage(quint32 templateId, QWidget* parent)
    : CBaseDialog(templateId, parent, nullptr)
{
    MakePage(*this);
}

void CBaseWizardPage::keyPressEvent(QKeyEvent* event)
{
    if (!KeepDialogKeys(this, event))
        CBaseDialog::keyPressEvent(event);
}

void CBaseWizardPage::Activate()
{
    ActivateWizardPage(this);
}

} // namespace tw::ui
