/*
 * Holds the edits of a filter's title, folder, access list and comment in widgets and moves them
 * from and to a CFilterDefinition. The constructor places the controls and wires the buttons; Load
 * then fills the widgets, and Save reads them back. Between those two calls the widgets are the
 * page's sole store of the edits, so nothing reaches a definition until Save runs. Title changes
 * post a request through which the enclosing sheet can look at GetTitle again.
 */
#include "console/alarms/ui/CFilterGeneralPage.h"

#include "console/definitions/ui/DefinitionTextEditing.h"
#include "console/selection/ui/CSelectFolderDlg.h"
#include "console/ui/CMyXTButton.h"
#include "console/ui/NumberedResources.h"
#include "console/ui/WizardRequests.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tw::alarms {

CFilterGeneralPage::CFilterGeneralPage(QWidget* parent, const FilterEditorContext& context, const QStringList& folders)
    : CBaseJockWizardPage(IDD, parent)
    , m_context(context)
    , m_folders(folders)
{
    SetTemplateSize(300, 170);
    auto* title = PlaceControl(new QLabel(QStringLiteral("&Title:"), this), 0, { 7, 9, 40, 8 });
    m_title = PlaceControl(new QLineEdit(this), IDC_TITLE, { 50, 7, 243, 14 });
    title->setBuddy(m_title);
    auto* folder = PlaceControl(new QLabel(QStringLiteral("Folder:"), this), 0, { 7, 27, 40, 8 });
    m_folder = PlaceControl(new QLineEdit(this), IDC_FOLDER, { 50, 25, 222, 14 });
    folder->setBuddy(m_folder);
    // The folder cannot be typed: its text comes from Load or from a choice accepted in OnFolder.
    m_folder->setReadOnly(true);
    auto* folderButton
        = PlaceControl(new ui::CMyXTButton(QStringLiteral("..."), this), IDC_FOLDER_BUTTON, { 277, 24, 16, 14 });
    auto* access = PlaceControl(new QLabel(QStringLiteral("&Access:"), this), 0, { 7, 45, 40, 8 });
    m_access = PlaceControl(new QComboBox(this), IDC_ACCESS, { 50, 43, 222, 14 });
    access->setBuddy(m_access);
    auto* accessButton = PlaceControl(new ui::CMyXTButton(this), IDC_ACCESS_BUTTON, { 277, 42, 16, 14 });
    auto* comment = PlaceControl(new QLabel(QStringLiteral("&Comment:"), this), 0, { 7, 63, 60, 8 });
    m_comment = PlaceControl(new QPlainTextEdit(this), IDC_COMMENT, { 7, 73, 234, 90 });
    // Tab leaves the comment for the next control.
    m_comment->setTabChangesFocus(true);
    comment->setBuddy(m_comment);
    auto* created
        = PlaceControl(new ui::CMyXTButton(QStringLiteral("Created"), this), IDC_CREATED, { 245, 73, 48, 14 });
    auto* modified
        = PlaceControl(new ui::CMyXTButton(QStringLiteral("Modified"), this), IDC_MODIFIED, { 245, 91, 48, 14 });
    // Static storage keeps the table valid after the constructor returns. Entries refer to
    // controls by id, so the labels, placed with id 0, have none.
    static constexpr ResizeEntry kResize[] = {
        { IDC_TITLE, 2, 0, 0, 0 },
        { IDC_FOLDER, 2, 0, 0, 0 },
        { IDC_FOLDER_BUTTON, 0, 0, 2, 0 },
        { IDC_ACCESS, 2, 0, 0, 0 },
        { IDC_ACCESS_BUTTON, 0, 0, 2, 0 },
        { IDC_COMMENT, 2, 2, 0, 0 },
        { IDC_CREATED, 0, 0, 2, 0 },
        { IDC_MODIFIED, 0, 0, 2, 0 },
    };
    SetResizeTable(kResize, int(std::size(kResize)));
    folderButton->SetupButton(0);
    accessButton->SetupButton(ui::IDB_ACCESS);
    // Tested once, at construction: an editor has to be in the context before the page is made.
    // The disabled button keeps EditAccessList from being run here without one.
    accessButton->setEnabled(static_cast<bool>(m_context.accessEditor));
    created->SetupButton(0);
    modified->SetupButton(0);
    SetQuarterScreenHeight(m_access);
    // textChanged, unlike textEdited, also fires for setText, so Load posts an update too when it
    // changes the text.
    connect(m_title, &QLineEdit::textChanged, this, [this] { ui::PostSensitivityUpdate(this); });
    connect(folderButton, &QPushButton::clicked, this, &CFilterGeneralPage::OnFolder);
    connect(accessButton, &QPushButton::clicked, this,
        [this] { definitions::EditAccessList(this, m_access, m_context.accessEditor); });
    connect(created, &QPushButton::clicked, this,
        [this] { definitions::InsertCreatedStamp(m_comment, m_context.definitions); });
    connect(modified, &QPushButton::clicked, this,
        [this] { definitions::InsertModifiedStamp(m_comment, m_context.definitions); });
}

void CFilterGeneralPage::Load(const CFilterDefinition& filter)
{
    m_title->setText(filter.GetTitle());
    m_folder->setText(filter.GetFolder());
    definitions::SetEditLines(m_comment, filter.GetCommentLines());
    definitions::FillAccessList(m_access, filter.GetAccessLines());
}

// Writes just these four values and leaves the rest of the definition alone. The title goes in as
// typed, so "Disk " keeps its trailing space.
void CFilterGeneralPage::Save(CFilterDefinition& filter) const
{
    filter.SetTitle(m_title->text());
    filter.SetFolder(m_folder->text());
    filter.SetCommentLines(definitions::GetEditLines(m_comment));
    filter.SetAccessLines(definitions::GetAccessListLines(m_access));
}

QString CFilterGeneralPage::GetTitle() const
{
    return m_title->text();
}

void CFilterGeneralPage::OnFolder()
{
    // Opens on the folder now shown. An accepted choice replaces the whole text, and Cancel leaves
    // it as it was; m_folders stays as it was given to the constructor.
    selection::CSelectFolderDlg dialog(
        this, QStringLiteral("Filters"), m_folders, m_folder->text(), true, m_context.boxes, m_context.geometry);
    if (dialog.exec() == QDialog::Accepted)
        m_folder->setText(dialog.GetFolders());
}

} // namespace tw::alarms
