/*
 * Lets the user edit the general fields of an alarm, with the controls themselves as the working
 * copy. The constructor builds and connects the controls, LoadDefinition fills them from an alarm,
 * and SaveDefinition writes them into the alarm it is given. No alarm is held in between; only the
 * loaded level is remembered, for the case that no radio button stands for it. LoadDefinition
 * therefore has to run before SaveDefinition, and SetFolders before the folder button is of use.
 */
#include "console/alarms/ui/CAlarmGeneralPage.h"

#include "console/alarms/AlarmDefinition.h"
#include "console/alarms/ui/AlarmWizardArt.h"
#include "console/definitions/ui/AccessListControls.h"
#include "console/selection/ui/CSelectFolderDlg.h"
#include "console/ui/BusyState.h"
#include "console/ui/CMyXTButton.h"
#include "console/ui/NumberedResources.h"
#include "console/ui/WholeCharacterEdit.h"
#include "console/ui/WizardRequests.h"
#include "console/ui/cdxCRotBevelLine.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace tw::alarms {
namespace alarm_general_page {

// The "Level" group box, which the template leaves unnumbered.
constexpr int kLevelGroup = 1100;

} // namespace alarm_general_page

// The context is kept by reference and read again by the button handlers at each click, not only
// during construction.
CAlarmGeneralPage::CAlarmGeneralPage(QWidget* parent, const AlarmEditorContext& context)
    : CBaseJockWizardPage(IDD, parent)
    , m_context(context)
{
    using alarm_general_page::kLevelGroup;
    SetTemplateSize(320, 216);
    auto* title = PlaceControl(new QLabel(QStringLiteral("&Title:"), this), 0, { 7, 9, 40, 8 });
    m_title = PlaceControl(new QLineEdit(this), IDC_TITLE, { 50, 7, 263, 14 });
    ui::SetWholeCharacterMaxLength(*m_title, kMaxTitle);
    title->setBuddy(m_title);
    auto* folder = PlaceControl(new QLabel(QStringLiteral("&Folder:"), this), 0, { 7, 27, 40, 8 });
    m_folder = PlaceControl(new QLineEdit(this), IDC_FOLDER, { 50, 25, 244, 14 });
    m_folder->setReadOnly(true);
    // "&Folder:" leads to the button that picks the folder; the field
    // showing it is named by the label all the same.
    m_folder->setAccessibleName(QStringLiteral("Folder"));
    auto* folderButton
        = PlaceControl(new ui::CMyXTButton(QStringLiteral("..."), this), IDC_FOLDER_BUTTON, { 297, 24, 16, 14 });
    folder->setBuddy(folderButton);
    auto* access = PlaceControl(new QLabel(QStringLiteral("&Access:"), this), 0, { 7, 45, 40, 8 });
    m_access = PlaceControl(new QComboBox(this), IDC_ACCESS, { 50, 43, 244, 14 });
    access->setBuddy(m_access);
    auto* accessButton = PlaceControl(new ui::CMyXTButton(this), IDC_ACCESS_BUTTON, { 297, 42, 16, 14 });
    auto* description
        = PlaceControl(new QLabel(QStringLiteral("Description: added to logfile entries and email messages."), this), 0,
            { 7, 62, 306, 8 });
    m_description = PlaceControl(new QPlainTextEdit(this), IDC_DESCRIPTION, { 7, 72, 306, 44 });
    description->setBuddy(m_description);
    // Tab leaves the texts for the next control, as in the page's other fields.
    m_description->setTabChangesFocus(true);
    auto* comment
        = PlaceControl(new QLabel(QStringLiteral("Comment: NOT added to logfile entries or email messages."), this),
            IDC_COMMENT_LABEL, { 7, 120, 306, 8 });
    m_comment = PlaceControl(new QPlainTextEdit(this), IDC_COMMENT, { 7, 130, 286, 54 });
    comment->setBuddy(m_comment);
    m_comment->setTabChangesFocus(true);
    auto* created = PlaceControl(new ui::CMyXTButton(this), IDC_CREATED, { 297, 130, 16, 14 });
    auto* modified = PlaceControl(new ui::CMyXTButton(this), IDC_MODIFIED, { 297, 146, 16, 14 });
    PlaceControl(new ui::cdxCRotBevelLine(QStringLiteral("Insert"), this), IDC_INSERT_LABEL, { 297, 162, 16, 22 });
    // The group box gets a number of its own so that the resize table below can name it and move
    // it together with the radio buttons inside it.
    PlaceControl(new QGroupBox(QStringLiteral("Level"), this), kLevelGroup, { 7, 188, 200, 22 });
    m_level = new QButtonGroup(this);
    // The position in this array is the button's id in the group and also the level stored in the
    // alarm: 0 for Info, 1 for Warning, 2 for Error. Reordering the rows would change the meaning
    // of stored levels.
    const std::pair<int, const char*> levels[]
        = { { IDC_INFO, "Info" }, { IDC_WARNING, "Warning" }, { IDC_ERROR, "Error" } };
    // The buttons start at 14, 74 and 134; the last ends at 184, inside the group box, which ends
    // at 207.
    int x = 14;
    for (int index = 0; index < 3; ++index) {
        const auto& [id, text] = levels[index];
        auto* radio = PlaceControl(new QRadioButton(QString::fromLatin1(text), this), id, { x, 198, 50, 10 });
        m_level->addButton(radio, index);
        x += 60;
    }
    m_autoCancel
        = PlaceControl(new QCheckBox(QStringLiteral("&Auto-cancel"), this), IDC_AUTO_CANCEL, { 220, 198, 80, 10 });

    // The description and the comment share the extra height evenly. If the page grows by 20
    // units, the description grows by 10, the comment moves down by 10 and grows by 10, and the
    // level row moves down by the full 20, so nothing overlaps. A control added below the comment
    // needs the same 2 in the last column. The table is static, so the pointer passed on stays
    // valid after the constructor returns.
    static constexpr ResizeEntry kResize[] = {
        { IDC_TITLE, 2, 0, 0, 0 },
        { IDC_FOLDER, 2, 0, 0, 0 },
        { IDC_FOLDER_BUTTON, 0, 0, 2, 0 },
        { IDC_ACCESS, 2, 0, 0, 0 },
        { IDC_ACCESS_BUTTON, 0, 0, 2, 0 },
        { IDC_DESCRIPTION, 2, 1, 0, 0 },
        { IDC_COMMENT_LABEL, 0, 0, 0, 1 },
        { IDC_COMMENT, 2, 1, 0, 1 },
        { IDC_CREATED, 0, 0, 2, 1 },
        { IDC_MODIFIED, 0, 0, 2, 1 },
        { IDC_INSERT_LABEL, 0, 1, 2, 1 },
        { kLevelGroup, 0, 0, 0, 2 },
        { IDC_INFO, 0, 0, 0, 2 },
        { IDC_WARNING, 0, 0, 0, 2 },
        { IDC_ERROR, 0, 0, 0, 2 },
        { IDC_AUTO_CANCEL, 0, 0, 0, 2 },
    };
    SetResizeTable(kResize, int(std::size(kResize)));

    folderButton->SetupButton(0);
    accessButton->SetupButton(ui::IDB_ACCESS);
    // Decided once, here: without an access editor in the context the button stays disabled, and
    // an editor set later would not enable it.
    accessButton->setEnabled(static_cast<bool>(m_context.editors.accessEditor));
    // The stamp buttons show a picture only and no tooltip; a screen reader
    // names them as the filter editor's stamp buttons read.
    for (auto [button, isModified] : { std::pair { created, false }, std::pair { modified, true } }) {
        button->SetupButton(0);
        button->setIcon(StampIcon(isModified));
        button->setAccessibleName(isModified ? QStringLiteral("Modified") : QStringLiteral("Created"));
    }
    SetQuarterScreenHeight(m_access);

    // textChanged also fires for text set by code, unlike textEdited, so loading a different title
    // asks for the update as well as typing does.
    connect(m_title, &QLineEdit::textChanged, this, [this] { ui::PostSensitivityUpdate(this); });
    connect(folderButton, &QPushButton::clicked, this, &CAlarmGeneralPage::OnFolder);
    connect(accessButton, &QPushButton::clicked, this, [this] {
        // Lives to the end of the handler and so spans the whole EditAccessList call.
        const ui::CBusyCursor busy;
        definitions::EditAccessList(this, m_access, m_context.editors.accessEditor);
    });
    connect(created, &QPushButton::clicked, this,
        [this] { definitions::InsertCreatedStamp(m_comment, m_context.editors.definitions); });
    connect(modified, &QPushButton::clicked, this,
        [this] { definitions::InsertModifiedStamp(m_comment, m_context.editors.definitions); });
}

void CAlarmGeneralPage::LoadDefinition(const CAlarmDefinition& alarm)
{
    // A stored title longer than a typed one may be is shown whole, so that
    // saving the page neither cuts nor renames the alarm.
    ui::ShowStoredTextWhole(*m_title, kMaxTitle, alarm.GetTitle());
    m_folder->setText(alarm.GetFolder());
    m_autoCancel->setChecked(alarm.GetAutoCancel());
    m_loadedLevel = alarm.GetLevel();
    // An exclusive group refuses to uncheck its checked button, so a level without a button would
    // leave the previous choice standing. With exclusivity off, each button is set on its own:
    // level 1 checks Warning only, level 7 checks none. Exclusivity must be back on before the
    // user clicks.
    m_level->setExclusive(false);
    for (QAbstractButton* level : m_level->buttons())
        level->setChecked(m_level->id(level) == m_loadedLevel);
    m_level->setExclusive(true);
    definitions::SetEditLines(m_comment, alarm.GetComment());
    definitions::SetEditLines(m_description, alarm.GetDescription());
    definitions::FillAccessList(m_access, alarm.GetAcl());
}

// Overwrites only the fields this page shows; everything else in the alarm stays as the caller
// passed it. Nothing is checked or trimmed here, so an empty title is written as it is.
void CAlarmGeneralPage::SaveDefinition(CAlarmDefinition& alarm) const
{
    alarm.SetTitle(m_title->text());
    alarm.SetFolder(m_folder->text());
    // checkedId() is -1 when no button is checked. An alarm loaded with level 7 is thus saved with
    // 7 again, unless the user has picked a button, say Warning, which then gives 1.
    alarm.SetLevel(m_level->checkedId() >= 0 ? m_level->checkedId() : m_loadedLevel);
    alarm.SetAutoCancel(m_autoCancel->isChecked());
    alarm.SetComment(definitions::GetEditLines(m_comment));
    alarm.SetDescription(definitions::GetEditLines(m_description));
    alarm.SetAcl(definitions::GetAccessListLines(m_access));
}

// Reads the live edit, so the result includes typing not yet saved to an alarm and may be empty.
QString CAlarmGeneralPage::GetTitleText() const
{
    return m_title->text();
}

// The dialog opens with the current folder and the list from SetFolders. The field is read-only,
// so this is how the user changes the folder; cancelling leaves it as it was. A folder chosen here
// is not added to m_folders.
void CAlarmGeneralPage::OnFolder()
{
    selection::CSelectFolderDlg dialog(this, QStringLiteral("Alarms"), m_folders, m_folder->text(), true,
        m_context.Boxes(), m_context.editors.geometry);
    if (dialog.exec() == QDialog::Accepted)
        m_folder->setText(dialog.GetFolders());
}

} // namespace tw::alarms
