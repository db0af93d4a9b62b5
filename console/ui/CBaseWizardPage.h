#pragma once
// A page of a CBaseWizardDialog: a child dialog that saves no geometry of
// its own, shows no size grip and leaves the busy state to its wizard.
// Enter and Escape inside a page close nothing: the page's accept and
// reject do nothing. Derived pages give Validate. UI thread only.

#include "console/ui/CBaseDialog.h"
#include "console/ui/WizardPage.h"

namespace tw::ui {

class CBaseWizardPage : public CBaseDialog, public WizardPage {
    Q_OBJECT

public:
    CBaseWizardPage(quint32 templateId, QWidget* parent);

    // Makes this page its wizard's current page.
    void Activate();

public slots:
    void accept() override { }
    void reject() override { }

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace tw::ui
