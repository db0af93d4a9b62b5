/*
 * Holds the class's title, access list and comment in its controls and keeps no second copy of
 * them. Show fills the controls and the three getters read them back, so what the getters return
 * is what the user sees at that moment. Editing the access list works on the combo box directly,
 * and a title change posts a request to update the sheet's buttons.
 */
#include "console/definitions/ui/IntegrationClassGeneralPage.h"

#include "console/ui/CMyXTButton.h"
#include "console/ui/NumberedResources.h"
#include "console/ui/WizardRequests.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tw::definitions {

CIntegrationClassGeneralPage::CIntegrationClassGeneralPage(QWidget* parent, const IntegrationClassContext& context)
    : CBaseJockWizardPage(IDD, parent)
    , m_context(context)
{
    SetTemplateSize(300, 170);
    auto* title = PlaceControl(new QLabel(QStringLiteral("&Title:"), this), 0, { 7, 9, 40, 8 });
    m_title = PlaceControl(new QLineEdit(this), IDC_TITLE, { 50, 7, 243, 14 });
    title->setBuddy(m_title);
    auto* access = PlaceControl(new QLabel(QStringLiteral("&Access:"), this), 0, { 7, 27, 40, 8 });
    m_access = PlaceControl(new QComboBox(this), IDC_ACCESS, { 50, 25, 222, 14 });
    access->setBuddy(m_access);
    m_accessButton = PlaceControl(new ui::CMyXTButton(this), IDC_ACCESS_BUTTON, { 277, 24, 16, 14 });
    auto* line = PlaceControl(new QFrame(this), IDC_ETCHED, { 7, 45, 286, 2 });
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* comment = PlaceControl(new QLabel(QStringLiteral("&Comment:"), this), 0, { 7, 52, 60, 8 });
    m_comment = PlaceControl(new QPlainTextEdit(this), IDC_COMMENT, { 7, 62, 286, 101 });
    // Tab leaves the comment for the next control.
    m_comment->setTabChangesFocus(true);
    comment->setBuddy(m_comment);
    static constexpr ResizeEntry kResize[] = { { IDC_ETCHED, 2, 0, 0, 0 }, { IDC_COMMENT, 2, 2, 0, 0 } };
    SetResizeTable(kResize, int(std::size(kResize)));
    m_accessButton->SetupButton(ui::IDB_ACCESS);
    // Decided once, here: without an access editor the button stays off for the life of the page,
    // so the click handler below is not reached by a click.
    m_accessButton->setEnabled(static_cast<bool>(m_context.accessEditor));
    SetQuarterScreenHeight(m_access);
    // Fires for changes made by code as well, so Show posts a request too whenever it sets a
    // different title.
    connect(m_title, &QLineEdit::textChanged, this, [this] { ui::PostSensitivityUpdate(this); });
    connect(m_accessButton, &QPushButton::clicked, this,
        [this] { EditAccessList(this, m_access, m_context.accessEditor); });
}

// Replaces the contents of all three controls, so edits not yet read through the getters are lost.
void CIntegrationClassGeneralPage::Show(const QString& title, const QStringList& comment, const QStringList& access)
{
    m_title->setText(title);
    SetEditLines(m_comment, comment);
    FillAccessList(m_access, access);
}

// Returned as typed: blanks at either end are not removed here, and the title may be empty.
QString CIntegrationClassGeneralPage::GetTitle() const
{
    return m_title->text();
}

QStringList CIntegrationClassGeneralPage::GetComment() const
{
    return GetEditLines(m_comment);
}

QStringList CIntegrationClassGeneralPage::GetAccess() const
{
    return GetAccessListLines(m_access);
}

} // namespace tw::definitions
