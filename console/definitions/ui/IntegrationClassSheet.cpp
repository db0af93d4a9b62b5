/*
 * Runs a wizard on private copies of an integration class. The constructor copies the class and
 * adds the pages, OnInitDialog loads the copy into them, and accept writes the pages into a
 * separate result once the title has passed. The caller's object is assigned in one place, after
 * exec reports Accepted, so a cancelled run leaves it unchanged.
 */
#include "console/definitions/ui/IntegrationClassSheet.h"

#include "console/core/MessageBoxPresenter.h"
#include "console/ui/WizardRequests.h"

namespace tw::definitions {

CIntegrationClassSheet::CIntegrationClassSheet(QWidget* parent, const CIntegrationClass& integrationClass, bool isNew,
    const QStringList& existingNames, const IntegrationClassContext& context)
    : CBaseWizardDialog(parent, context.messageBoxes, nullptr, nullptr)
    , m_context(context)
    , m_class(integrationClass)
    , m_result(integrationClass)
    , m_new(isNew)
    , m_existingNames(existingNames)
    , m_general(this, context)
    , m_common(this, context)
    , m_routines(this, context)
{
    // The pages are added in the order of the Page enum, because its values are compared with
    // GetActivePage and passed to SetActivePage. Moving a page means changing both.
    AddPage(&m_general, CIntegrationClassGeneralPage::IDD, QStringLiteral("General"),
        QStringLiteral("Title and description"));
    AddPage(&m_common, CIntegrationClassCommonPage::IDD, QStringLiteral("Common"),
        QStringLiteral("Code common to all routines defined for this class"));
    AddPage(&m_routines, CIntegrationClassRoutinesPage::IDD, QStringLiteral("Routines"),
        QStringLiteral("Routine definitions"));
    SetCaption(isNew ? QStringLiteral("Save Integration Class") : QStringLiteral("Modify Integration Class"));
    SetGeometryKey(kGeometryKey);
    ShowOK(true);
    EnableOK(false);
}

void CIntegrationClassSheet::OnInitDialog()
{
    CBaseWizardDialog::OnInitDialog();
    m_general.Show(m_class.GetName(), m_class.GetComment(), m_class.GetAccess());
    m_routines.SetRoutines(m_class.GetRoutines());
    m_common.Show(m_class.GetCommonCode());
    ui::PostSensitivityUpdate(&m_general);
}

bool CIntegrationClassSheet::RoutineBeingEdited() const
{
    return GetActivePage() == kRoutinesPage && m_routines.IsEditing();
}

bool CIntegrationClassSheet::CanOK()
{
    if (RoutineBeingEdited())
        return false;
    QString title = m_general.GetTitle();
    // Stripping from the end is enough to recognise a blank title: three spaces shrink to nothing,
    // while " a " stops at " a". The shortened text serves this test alone, and accept reads the
    // title again.
    while (!title.isEmpty() && title.back().isSpace())
        title.chop(1);
    return !title.isEmpty();
}

void CIntegrationClassSheet::accept()
{
    if (!CanOK())
        return;
    const QString title = m_general.GetTitle();
    // An existing class that keeps its title passes even though that title is among the existing
    // names; without the comparison it would collide with itself.
    if ((m_new || title != m_class.GetName()) && m_existingNames.contains(title)) {
        SetActivePage(kGeneralPage);
        m_context.messageBoxes.showError(
            QStringLiteral("Error"), QStringLiteral("This title is already in use - enter a unqiue title."));
        return;
    }
    m_result.Clear();
    m_result.SetName(title);
    m_result.GetComment() = m_general.GetComment();
    m_result.GetAccess() = m_general.GetAccess();
    m_result.SetRoutines(m_routines.GetRoutines());
    m_result.GetCommonCode() = m_common.GetLines();
    CBaseWizardDialog::accept();
}

IntegrationClassSheetEditor::IntegrationClassSheetEditor(QWidget* parent, IntegrationClassContext context)
    : m_parent(parent)
    , m_context(std::move(context))
{
}

bool IntegrationClassSheetEditor::Run(CIntegrationClass& integrationClass, bool isNew, const QStringList& existingNames)
{
    // The sheet keeps a reference to m_context, which holds because the sheet is a local that ends
    // before this editor does.
    CIntegrationClassSheet sheet(m_parent.data(), integrationClass, isNew, existingNames, m_context);
    if (sheet.exec() != QDialog::Accepted)
        return false;
    integrationClass = sheet.GetResult();
    return true;
}

} // namespace tw::definitions
