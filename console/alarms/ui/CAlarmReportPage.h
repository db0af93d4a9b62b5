#pragma once
// CAlarmReportPage (template 906): the alarm wizard's last page, "Report":
// the definition's HTML description in a report browser, "{H1}Ready" until
// the wizard shows one, and "&Browse", which opens the page that shows in
// the user's browser. The page holds no definition data. UI thread only.

#include "console/ui/CBaseJockWizardPage.h"

#include <QStringList>

namespace tw::ui {
class CReportBrowser;
}

namespace tw::alarms {

class CAlarmReportPage final : public ui::CBaseJockWizardPage {
    Q_OBJECT

public:
    static constexpr int IDD = 906;
    enum ControlId : int { IDC_BROWSER = 1444, IDC_BROWSE = 1466 };
    static constexpr int kBrowseImage = 577;

    explicit CAlarmReportPage(QWidget* parent);

    bool Validate() override { return true; }

    // Shows lines of the HTML writer's mark-up.
    void ShowLines(const QStringList& lines);

    ui::CReportBrowser& Browser() const { return *m_browser; }

protected:
    void OnInitDialog() override;

private:
    ui::CReportBrowser* m_browser;
};

} // namespace tw::alarms
