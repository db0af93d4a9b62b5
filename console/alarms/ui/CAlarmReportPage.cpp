/*
 * Displays report lines in an embedded browser, starting with a placeholder; later ShowLines calls
 * go to that same browser, which the button then opens externally.
 */
#include "console/alarms/ui/CAlarmReportPage.h"

#include "console/guiservices/CReportBrowser.h"
#include "console/ui/CMyXTButton.h"

namespace tw::alarms {

CAlarmReportPage::CAlarmReportPage(QWidget* parent)
    : CBaseJockWizardPage(IDD, parent)
{
    SetTemplateSize(320, 212);
    m_browser = PlaceControl(new ui::CReportBrowser(this), IDC_BROWSER, { 7, 7, 306, 180 });
    auto* browse = PlaceControl(new ui::CMyXTButton(QStringLiteral("&Browse"), this), IDC_BROWSE, { 7, 191, 60, 14 });
    browse->SetupButton(kBrowseImage);
    static constexpr ResizeEntry kResize[] = { { IDC_BROWSER, 2, 2, 0, 0 }, { IDC_BROWSE, 0, 0, 0, 2 } };
    SetResizeTable(kResize, int(std::size(kResize)));
    connect(browse, &QPushButton::clicked, this, [this] { m_browser->OpenExternally(); });
}

void CAlarmReportPage::OnInitDialog()
{
    CBaseJockWizardPage::OnInitDialog();
    // Lines passed to ShowLines before the dialog is initialised are replaced here, so a caller
    // must show its report afterwards.
    ShowLines({ QStringLiteral("{H1}Ready") });
}

void CAlarmReportPage::ShowLines(const QStringList& lines)
{
    m_browser->ShowLines(lines);
}

} // namespace tw::alarms
