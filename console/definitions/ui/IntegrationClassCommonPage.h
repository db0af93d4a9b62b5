#pragma once
// The integration class sheet's "Common" page (template 512): the code
// common to all the class's routines, in a fixed-pitch edit under the
// page's toolbar (resource 515). The edit, and the toolbar's commands, are
// enabled only when the session's profile allows editing GUI scripts.
// UI thread only.

#include "console/definitions/ui/IntegrationClassContext.h"
#include "console/ui/CBaseJockWizardPage.h"

namespace tw::ui {
class CColorEdit;
}

namespace tw::definitions {

class CIntegrationClassCommonPage final : public ui::CBaseJockWizardPage {
    Q_OBJECT

public:
    static constexpr int IDD = 512;
    static constexpr int IDC_CODE = 1167;

    // `context` must outlive the page.
    CIntegrationClassCommonPage(QWidget* parent, const IntegrationClassContext& context);

    bool Validate() override { return true; }

    void Show(const QStringList& lines);
    QStringList GetLines() const;

private:
    ui::CColorEdit* m_code;
};

} // namespace tw::definitions
