/*
 * Edits one filter over three pages and builds the result when the user accepts. m_result starts
 * as a copy of the filter and feeds the pages in OnInitDialog; accept rebuilds it from them once
 * the title has passed its checks. m_original stays unchanged, so a title can be compared with the
 * one the filter came with.
 */
#include "console/alarms/ui/CFilterPropertySheet.h"

#include "console/core/MessageBoxPresenter.h"
#include "console/ui/WizardRequests.h"

namespace tw::alarms {

CFilterPropertySheet::CFilterPropertySheet(QWidget* parent, const CFilterDefinition& filter, bool isNew,
    const QStringList& titles, const QStringList& folders, bool allowOverwrite, const FilterEditorContext& context)
    : CBaseWizardDialog(parent, context.boxes, context.geometry, nullptr)
    , m_context(context)
    , m_original(filter)
    , m_result(filter)
    , m_new(isNew)
    , m_allowOverwrite(allowOverwrite)
    , m_titles(titles)
    , m_general(this, context, folders)
    , m_criteria(this, context)
    , m_displays(this, context.customDisplays, context.mappings)
{
    AddPage(&m_general, CFilterGeneralPage::IDD, QStringLiteral("General"), QStringLiteral("Title and description"));
    AddPage(&m_criteria, CFilterCriteriaPage::IDD, QStringLiteral("Criteria"),
        QStringLiteral("Define the filter criteria"));
    AddPage(&m_displays, CDisplaysPage::IDD, QStringLiteral("Displays"),
        QStringLiteral("Displays to which this filter can be applied, empty list = All"));
    SetCaption(isNew ? QStringLiteral("Save Filter") : QStringLiteral("Modify Filter"));
    SetGeometryKey(kGeometryKey);
    ShowOK(true);
    EnableOK(false);
}

void CFilterPropertySheet::OnInitDialog()
{
    CBaseWizardDialog::OnInitDialog();
    m_displays.LoadFilter(m_result);
    m_criteria.Load(m_result);
    m_general.Load(m_result);
    // Needed for an empty title: setting it on an empty line edit changes no text, so the page
    // posts nothing itself.
    ui::PostSensitivityUpdate(&m_general);
}

bool CFilterPropertySheet::CanOK()
{
    // Trims a copy, and only trailing spaces: three spaces end up empty and keep OK off, while
    // "Disk " passes.
    QString title = m_general.GetTitle();
    while (!title.isEmpty() && title.back() == u' ')
        title.chop(1);
    return !title.isEmpty();
}

bool CFilterPropertySheet::CheckTitle(const QString& title)
{
    // A changed filter's own title is among the existing ones, so keeping it must not count as a
    // clash.
    if (!m_new && title == m_original.GetTitle())
        return true;
    for (const QString& existing : std::as_const(m_titles)) {
        if (existing != title)
            continue;
        SetActivePage(kGeneralPage);
        if (!m_allowOverwrite) {
            m_context.boxes.showError(
                QStringLiteral("Error"), QStringLiteral("This title is already in use - enter a unqiue title."));
            return false;
        }
        if (m_context.boxes.ask(QStringLiteral("Title in Use"),
                QStringLiteral("This title is already in use - overwrite the existing filter definition?"), {})
            != BoxAnswer::Yes)
            return false;
        m_overwrite = true;
    }
    return true;
}

void CFilterPropertySheet::accept()
{
    if (!CanOK())
        return;
    // A Yes given in an earlier attempt must not carry over to another title.
    m_overwrite = false;
    if (!CheckTitle(m_general.GetTitle()))
        return;
    // The criteria page appends its criteria, so without the reset a filter loaded with 2 would
    // end up with 4. Resetting after the checks leaves m_result intact when a title is refused.
    m_result.Reset();
    m_general.Save(m_result);
    m_displays.SaveFilter(m_result);
    m_criteria.Save(m_result);
    CBaseWizardDialog::accept();
}

} // namespace tw::alarms
