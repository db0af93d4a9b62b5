/*
 * Edits a private copy of the class's routines, one at a time. SetRoutines takes the copy, New or
 * Edit loads the title and code edits and switches to the editing state, and Save or Cancel leaves
 * it again; GetRoutines returns the copy with whatever has been saved or deleted so far. m_editing
 * decides which controls and commands are enabled, and m_editIndex says where Save writes. Both it
 * and the list rows refer to positions in m_routines, so the list is rebuilt after each change to
 * the vector.
 */
#include "console/definitions/ui/IntegrationClassRoutinesPage.h"

#include "console/core/MessageBoxPresenter.h"
#include "console/ui/CColorEdit.h"
#include "console/ui/CFontHelper.h"
#include "console/ui/CMyXTButton.h"
#include "console/ui/NumberedResources.h"
#include "console/ui/WizardRequests.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

namespace tw::definitions {
namespace {

constexpr int kSaveImage = 531;

// Turns the pure magenta pixels (255, 0, 255) transparent. If the bitmap cannot be decoded an
// empty icon is returned, and the rows show their names alone.
QIcon routineIcon()
{
    QImage image = QImage::fromData(ui::LoadBitmapResource(ui::IDB_INTEGRATION_ROUTINE), "BMP");
    if (image.isNull())
        return {};
    QPixmap picture = QPixmap::fromImage(image);
    picture.setMask(picture.createMaskFromColor(QColor(255, 0, 255)));
    return QIcon(picture);
}

} // namespace

CIntegrationClassRoutinesPage::CIntegrationClassRoutinesPage(QWidget* parent, const IntegrationClassContext& context)
    : CBaseJockWizardPage(IDD, parent)
    , m_context(context)
{
    SetTemplateSize(300, 170);
    m_list = PlaceControl(new QTreeWidget(this), IDC_LIST, { 7, 7, 90, 156 });
    m_list->setHeaderLabels({ QStringLiteral("Routines") });
    m_list->setRootIsDecorated(false);
    // Several rows may be selected so that they can be deleted together; Edit checks for exactly
    // one.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* title = PlaceControl(new QLabel(QStringLiteral("&Title:"), this), 0, { 103, 9, 30, 8 });
    m_title = PlaceControl(new QLineEdit(this), IDC_TITLE, { 135, 7, 158, 14 });
    title->setBuddy(m_title);
    auto* code = PlaceControl(new QLabel(QStringLiteral("&Code:"), this), 0, { 103, 27, 30, 8 });
    m_code = PlaceControl(new ui::CColorEdit(this), IDC_CODE, { 103, 37, 190, 107 });
    code->setBuddy(m_code);
    m_code->setFont(ui::CFontHelper::CreateCourierFont10());
    m_code->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_save = PlaceControl(new ui::CMyXTButton(QStringLiteral("Sa&ve"), this), IDC_SAVE_ROUTINE, { 103, 149, 50, 14 });
    m_cancel
        = PlaceControl(new ui::CMyXTButton(QStringLiteral("Ca&ncel"), this), IDC_CANCEL_ROUTINE, { 157, 149, 50, 14 });
    m_save->SetupButton(kSaveImage);
    m_cancel->SetupButton(ui::IDB_BUTTON_CANCEL);
    static constexpr ResizeEntry kResize[] = {
        { IDC_LIST, 0, 2, 0, 0 },
        { IDC_TITLE, 2, 0, 0, 0 },
        { IDC_CODE, 2, 2, 0, 0 },
        { IDC_SAVE_ROUTINE, 0, 0, 0, 2 },
        { IDC_CANCEL_ROUTINE, 0, 0, 0, 2 },
    };
    SetResizeTable(kResize, int(std::size(kResize)));
    if (const std::optional<ui::ToolbarResource> toolbar = ui::LoadToolbarResource(ui::IDR_INTEGRATION_ROUTINES))
        PlaceToolbar(*toolbar, true);

    ui::CommandMap& commands = Commands();
    commands.OnCommand(ID_NEW_ROUTINE, this, &CIntegrationClassRoutinesPage::OnNewRoutine);
    commands.OnCommand(ID_EDIT_ROUTINE, this, &CIntegrationClassRoutinesPage::OnEditRoutine);
    commands.OnCommand(ID_DELETE_ROUTINE, this, &CIntegrationClassRoutinesPage::OnDeleteRoutine);
    commands.OnUpdateCommand(ID_NEW_ROUTINE, [this](QAction& action) { action.setEnabled(!m_editing); });
    commands.OnUpdateCommand(
        ID_EDIT_ROUTINE, [this](QAction& action) { action.setEnabled(!m_editing && SelectedCount() == 1); });
    commands.OnUpdateCommand(
        ID_DELETE_ROUTINE, [this](QAction& action) { action.setEnabled(!m_editing && SelectedCount() > 0); });
    // The code commands follow the code edit: import, insert and the outside
    // editor would otherwise change code the profile may not edit.
    ConnectCodeCommands(
        commands, this, m_code, context, [this] { return m_title->text(); },
        [this] { return m_editing && m_context.CanEditCode(); });

    // A double click does not pass through the toolbar's enabled state, so OnEditRoutine repeats
    // the checks itself.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &CIntegrationClassRoutinesPage::OnEditRoutine);
    // Keeps Save in step with the title while typing.
    connect(m_title, &QLineEdit::textChanged, this, [this] { UpdateControls(); });
    connect(m_save, &QPushButton::clicked, this, &CIntegrationClassRoutinesPage::OnSaveRoutine);
    connect(m_cancel, &QPushButton::clicked, this, &CIntegrationClassRoutinesPage::OnCancelRoutine);
    UpdateControls();
}

void CIntegrationClassRoutinesPage::SetRoutines(const std::vector<CIntegrationRoutine>& routines)
{
    m_routines = routines;
    FillList();
}

// Rebuilds the list so that row i shows m_routines[i]. Edit, Delete and the duplicate check in
// Save turn rows into vector positions on that basis, so the list must not be sorted on its own.
// Clearing also drops the selection.
void CIntegrationClassRoutinesPage::FillList()
{
    m_list->clear();
    const QIcon icon = routineIcon();
    // Constructing an item with the list as parent appends it and gives the list ownership, so the
    // pointer is not kept.
    for (const CIntegrationRoutine& routine : m_routines)
        new QTreeWidgetItem(m_list, { routine.GetName() });
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        m_list->topLevelItem(i)->setIcon(0, icon);
    m_list->resizeColumnToContents(0);
}

int CIntegrationClassRoutinesPage::SelectedCount() const
{
    return int(m_list->selectedItems().size());
}

// The flag must change before the other two steps, as UpdateControls reads it and the sheet may
// ask IsEditing when it handles the request.
void CIntegrationClassRoutinesPage::SetEditing(bool editing)
{
    m_editing = editing;
    UpdateControls();
    ui::PostSensitivityUpdate(this);
}

void CIntegrationClassRoutinesPage::UpdateControls()
{
    m_list->setEnabled(!m_editing);
    m_title->setEnabled(m_editing);
    m_cancel->setEnabled(m_editing);
    // A title of blanks alone leaves Save off, matching the check in OnSaveRoutine.
    m_save->setEnabled(m_editing && !m_title->text().trimmed().isEmpty());
    // Without the privilege a routine can still be renamed: title and Save stay usable while the
    // code is shown disabled.
    m_code->setEnabled(m_editing && m_context.CanEditCode());
}

void CIntegrationClassRoutinesPage::OnNewRoutine()
{
    if (m_editing)
        return;
    // -1 marks a routine that is not in the vector yet; OnSaveRoutine appends it instead of
    // replacing one.
    m_editIndex = -1;
    // setText, unlike a line edit's clear, leaves nothing to undo: Ctrl+Z
    // would otherwise bring back the title of the routine edited before.
    m_title->setText(QString());
    m_code->clear();
    SetEditing(true);
    setFocus();
}

void CIntegrationClassRoutinesPage::OnEditRoutine()
{
    if (m_editing || SelectedCount() != 1)
        return;
    // The row doubles as the position in m_routines; the range check below turns a row without a
    // routine into a null pointer, and nothing is opened.
    const int row = m_list->indexOfTopLevelItem(m_list->selectedItems().first());
    const CIntegrationRoutine* routine
        = row >= 0 && row < int(m_routines.size()) ? &m_routines[std::size_t(row)] : nullptr;
    if (!routine)
        return;
    m_editIndex = row;
    m_title->setText(routine->GetName());
    SetEditLines(m_code, routine->GetLines());
    SetEditing(true);
}

void CIntegrationClassRoutinesPage::OnDeleteRoutine()
{
    if (m_editing || SelectedCount() == 0)
        return;
    // The list shows the routines in their order, one row each: every
    // selected row goes, the last first so the earlier rows keep their places.
    QList<int> rows;
    for (QTreeWidgetItem* item : m_list->selectedItems())
        rows.append(m_list->indexOfTopLevelItem(item));
    // With rows 1 and 3 selected, 3 is erased first and then 1. In rising order, erasing 1 would
    // move the routine from place 3 to place 2, and the second erase would hit the wrong one.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (const int row : std::as_const(rows)) {
        if (row >= 0 && row < int(m_routines.size()))
            m_routines.erase(m_routines.begin() + row);
    }
    FillList();
}

// Stores the edited title and code, then returns to the list. The title is trimmed first, so " Run
// " is compared and stored as "Run".
void CIntegrationClassRoutinesPage::OnSaveRoutine()
{
    const QString title = m_title->text().trimmed();
    if (!m_editing || title.isEmpty())
        return;
    const QStringList lines = GetEditLines(m_code);
    // Routines are run by name: no two may share one. The routine being
    // edited may keep its own name, in any case.
    const QList<QTreeWidgetItem*> sameTitle = m_list->findItems(title, Qt::MatchFixedString);
    // MatchFixedString compares whole names without regard to case, so "run" finds "Run". For a
    // new routine m_editIndex is -1, which no listed row equals, so any match is refused; for an
    // existing one its own row is passed over.
    if (std::any_of(sameTitle.begin(), sameTitle.end(),
            [this](QTreeWidgetItem* item) { return m_list->indexOfTopLevelItem(item) != m_editIndex; })) {
        m_context.messageBoxes.showError(QStringLiteral("Error"), QStringLiteral("This title is already in use."));
        // Stays in the editing state with the input kept, so the user can choose another title.
        return;
    }
    // A new routine goes to the end of the vector, and so becomes the last row.
    if (m_editIndex < 0) {
        CIntegrationRoutine routine;
        routine.SetName(title);
        routine.SetLines(lines);
        m_routines.push_back(routine);
    } else if (m_editIndex < int(m_routines.size())) {
        m_routines[std::size_t(m_editIndex)].SetName(title);
        m_routines[std::size_t(m_editIndex)].SetLines(lines);
    }
    // The name may have changed or a row been added, so the list is refilled before it is enabled
    // again.
    FillList();
    SetEditing(false);
}

// Nothing needs undoing, because the edits write to m_routines only in OnSaveRoutine. The
// discarded text stays in the disabled edits until the next New or Edit replaces it.
void CIntegrationClassRoutinesPage::OnCancelRoutine()
{
    SetEditing(false);
}

} // namespace tw::definitions
