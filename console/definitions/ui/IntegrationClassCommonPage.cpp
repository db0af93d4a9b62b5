/*
 * Shows the common code in one edit and hands it back as lines. The constructor decides once
 * whether the code may be edited and uses that answer for both the edit and its commands; Show and
 * GetLines then move the text in and out, with no copy kept beside the edit.
 */
#include "console/definitions/ui/IntegrationClassCommonPage.h"

#include "console/definitions/ui/DefinitionTextEditing.h"
#include "console/ui/CColorEdit.h"
#include "console/ui/CFontHelper.h"
#include "console/ui/NumberedResources.h"

namespace tw::definitions {

CIntegrationClassCommonPage::CIntegrationClassCommonPage(QWidget* parent, const IntegrationClassContext& context)
    : CBaseJockWizardPage(IDD, parent)
{
    SetTemplateSize(300, 170);
    m_code = PlaceControl(new ui::CColorEdit(this), IDC_CODE, { 7, 7, 286, 156 });
    m_code->setFont(ui::CFontHelper::CreateCourierFont10());
    m_code->setLineWrapMode(QPlainTextEdit::NoWrap);
    static constexpr ResizeEntry kResize[] = { { IDC_CODE, 2, 2, 0, 0 } };
    SetResizeTable(kResize, int(std::size(kResize)));
    const bool editable = context.CanEditCode();
    m_code->setEnabled(editable);
    // If the toolbar resource cannot be loaded the page simply has no toolbar; the edit and its
    // command handlers are set up regardless.
    if (const std::optional<ui::ToolbarResource> toolbar = ui::LoadToolbarResource(ui::IDR_INTEGRATION_COMMON))
        PlaceToolbarShrinking(*toolbar, IDC_CODE);
    // The lambda holds its own copy of the flag, so it stays usable after the constructor returns.
    ConnectCodeCommands(
        Commands(), this, m_code, context, [] { return QStringLiteral("Common Code"); },
        [editable] { return editable; });
    ConnectOutsideEditing(m_code, context.messageBoxes, context.opener, context.editingHooks);
}

void CIntegrationClassCommonPage::Show(const QStringList& lines)
{
    SetEditLines(m_code, lines);
}

QStringList CIntegrationClassCommonPage::GetLines() const
{
    return GetEditLines(m_code);
}

} // namespace tw::definitions
