/*
 * Runs the manager dialog for one kind of definitions: a list of entries with commands to create,
 * copy, delete, edit and save them, or, in select mode, to pick one. The commands pass the
 * selected titles to m_manager, which does the work and holds the modified state. A change then
 * goes through ChangeEnding, which refills the list and updates caption and controls. OK saves
 * pending changes and Cancel asks about them; both end in CloseWithoutSaving. While a save runs,
 * m_saving keeps further commands and closing out.
 */
#include "console/definitions/ui/CDefinitionsManagerDlg.h"

#include "console/definitions/DefinitionList.h"
#include "console/definitions/DefinitionsManagerModel.h"
#include "console/definitions/ManagerCommands.h"
#include "console/definitions/ManagerServices.h"
#include "console/definitions/ui/ClosingProgress.h"

#include "console/core/StringBufferPools.h"
#include "console/ui/BusyState.h"
#include "console/ui/CColorListCtrl.h"
#include "console/ui/CMyXTButton.h"

#include <QItemSelectionModel>
#include <QSortFilterProxyModel>

#include <malloc.h>

namespace tw::definitions {

namespace cdefinitions_manager_dlg {

// Each hint holds a longer text and a short one, parted by a newline. The item with id 0 has no
// command and divides the Edit menu into two groups.
ui::MenuResource ManagerMenu()
{
    return {
        { QStringLiteral("&File"),
            { { ID_DEFS_NEW, QStringLiteral("&New"), QStringLiteral("Create a new definition\nNew") },
                { ID_DEFS_SAVE, QStringLiteral("&Save"), QStringLiteral("Save changes\nSave") } } },
        { QStringLiteral("&Edit"),
            { { ID_DEFS_COPY, QStringLiteral("&Copy"), QStringLiteral("Copy the highlighted definitions\nCopy") },
                { ID_DEFS_DELETE, QStringLiteral("&Delete"),
                    QStringLiteral("Delete the highlighted definitions\nDelete") },
                { ID_DEFS_PROPERTIES, QStringLiteral("&Properties"),
                    QStringLiteral("Change a definition\nProperties") },
                { ID_DEFS_CUSTOM_CODE, QStringLiteral("Custom Code"), QStringLiteral("Custom code manager\nCustom") },
                { 0, {}, {} },
                { ID_DEFS_COVER_PAGE, QStringLiteral("Co&ver Page"),
                    QStringLiteral("Edit the cover page\nCover Page") },
                { ID_DEFS_RELEASE_NOTES, QStringLiteral("&Release Notes"),
                    QStringLiteral("Edit release notes\nRelease Notes") },
                { ID_DEFS_USER_GUIDE, QStringLiteral("&User Guide"),
                    QStringLiteral("Edit the user guide\nUser Guide") } } },
        { QStringLiteral("&Import"),
            { { ID_DEFS_FROM_ARCHIVE, QStringLiteral("From &Archive"),
                  QStringLiteral("Load (Import) definitions from the archive\nArchive") },
                { ID_DEFS_FROM_FILE, QStringLiteral("From &File"),
                    QStringLiteral("Load (import)  definitions from a  file\nFile") },
                { ID_DEFS_FROM_USER, QStringLiteral("From &User or Library"),
                    QStringLiteral("Load (import) definitions from another user\nUser") } } },
        { QStringLiteral("E&xport"),
            { { ID_DEFS_SEND_MAIL, QStringLiteral("Send &Mail"),
                  QStringLiteral("Send (export) to recipient as attachment\nE-Mail") },
                { ID_DEFS_TO_FILE, QStringLiteral("To &File"),
                    QStringLiteral("Save (export) definitions in a text file\nSave") } } },
        { QStringLiteral("&Test"),
            { { ID_DEFS_TEST, QStringLiteral("Test &Definition"),
                QStringLiteral("Test the highlighted definition\nTest") } } },
    };
}

// Buttons share their command ids with the menu items, so one handler serves both. Track changes,
// the access control browser and the list export have a button but no menu item, while the cover
// page, release notes and user guide are in the menu alone.
ui::ToolbarResource ManagerToolbar()
{
    ui::ToolbarResource toolbar;
    toolbar.items = {
        { ID_DEFS_NEW, QStringLiteral("Create a new definition\nNew") },
        { ID_DEFS_SAVE, QStringLiteral("Save changes\nSave") },
        { 0, {} },
        { ID_DEFS_COPY, QStringLiteral("Copy the highlighted definitions\nCopy") },
        { ID_DEFS_DELETE, QStringLiteral("Delete the highlighted definitions\nDelete") },
        { ID_DEFS_PROPERTIES, QStringLiteral("Change a definition\nProperties") },
        { 0, {} },
        { ID_DEFS_TRACK_CHANGES, QStringLiteral("Track changes\nChanges") },
        { ID_DEFS_ACCESS, QStringLiteral("Access control browser\nAccess") },
        { 0, {} },
        { ID_DEFS_CUSTOM_CODE, QStringLiteral("Custom code manager\nCustom") },
        { 0, {} },
        { ID_DEFS_FROM_USER, QStringLiteral("Load (import) definitions from another user\nUser") },
        { ID_DEFS_FROM_FILE, QStringLiteral("Load (import)  definitions from a  file\nFile") },
        { ID_DEFS_FROM_ARCHIVE, QStringLiteral("Load (Import) definitions from the archive\nArchive") },
        { 0, {} },
        { ID_DEFS_TO_FILE, QStringLiteral("Save (export) definitions in a text file\nSave") },
        { ID_DEFS_SEND_MAIL, QStringLiteral("Send (export) to recipient as attachment\nE-Mail") },
        { 0, {} },
        { ID_DEFS_EXPORT_LIST, QStringLiteral("Export the list\nExport") },
        { ID_DEFS_TEST, QStringLiteral("Test the highlighted definition\nTest") },
    };
    return toolbar;
}

} // namespace cdefinitions_manager_dlg

using namespace cdefinitions_manager_dlg;

CDefinitionsManagerDlg::CDefinitionsManagerDlg(
    QWidget* parent, DefinitionsManagerKind& kind, const ManagerOwner& owner, bool selectMode, const Context& context)
    : CBaseJockDialog(IDD, parent, context.geometryStore)
    , m_manager(context.manager, kind, owner, selectMode)
    , m_context(context)
    , m_model(new DefinitionsManagerModel(this))
{
    SetTemplateSize(224, 124);
    m_list = PlaceControl(new ui::CColorListCtrl(this), IDC_LIST, { 4, 4, 216, 98 });
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->SetFullRowSelect(true);
    m_list->SetSourceModel(m_model);
    // The model is handed the list's own proxy, so this has to follow SetSourceModel. RefreshList
    // reads the sort column and order from the same proxy.
    m_model->SetSortProxy(qobject_cast<const QSortFilterProxyModel*>(m_list->model()));
    m_ok = PlaceControl(new ui::CMyXTButton(QStringLiteral("OK"), this), IDOK, { 4, 106, 50, 14 });
    m_ok->setDefault(true);
    m_cancel = PlaceControl(new ui::CMyXTButton(QStringLiteral("Cancel"), this), IDCANCEL, { 56, 106, 50, 14 });
    m_option = PlaceControl(new ui::CMyXTButton(QStringLiteral("&Option..."), this), IDC_OPTION, { 122, 106, 95, 14 });
    // The option button starts hidden and disabled, and nothing in the dialog's common code shows
    // it.
    m_option->setVisible(false);
    m_option->setEnabled(false);
    static const ResizeEntry table[]
        = { { IDC_LIST, 2, 2, 0, 0 }, { IDOK, 0, 0, 0, 2 }, { IDCANCEL, 0, 0, 0, 2 }, { IDC_OPTION, 0, 0, 2, 2 } };
    SetResizeTable(table, int(std::size(table)));
    // The kind's number is the key, so each kind keeps a geometry of its own.
    SetGeometryKey(quint32(kind.GetKindNumber()));

    connect(m_ok, &QPushButton::clicked, this, &CDefinitionsManagerDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CDefinitionsManagerDlg::reject);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &CDefinitionsManagerDlg::OnDoubleClick);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &CDefinitionsManagerDlg::UpdateControls);
    // These handlers check m_saving and the manager's rights themselves, so they do not rely on
    // the buttons being disabled at the right moment.
    Commands().OnCommand(ID_DEFS_NEW, this, &CDefinitionsManagerDlg::OnNew);
    Commands().OnCommand(ID_DEFS_COPY, this, &CDefinitionsManagerDlg::OnCopy);
    Commands().OnCommand(ID_DEFS_DELETE, this, &CDefinitionsManagerDlg::OnDelete);
    Commands().OnCommand(ID_DEFS_PROPERTIES, this, &CDefinitionsManagerDlg::OnProperties);
    Commands().OnCommand(ID_DEFS_SAVE, this, &CDefinitionsManagerDlg::OnSave);

    // One shot per start: it replaces the opening title with the real caption once captionDelay
    // has passed, unless UpdateCaption runs earlier and stops it.
    m_captionTimer.setSingleShot(true);
    m_captionTimer.setInterval(context.captionDelay);
    connect(&m_captionTimer, &QTimer::timeout, this, &CDefinitionsManagerDlg::UpdateCaption);
}

CDefinitionsManagerDlg::~CDefinitionsManagerDlg()
{
    // A large list's memory goes back to the system when a manager closes.
    RecoverStringBuffers();
    // This glibc call can return just the heap memory that is already free, so it comes after the
    // buffers are recovered.
    malloc_trim(0);
}

void CDefinitionsManagerDlg::OnInitDialog()
{
    CBaseJockDialog::OnInitDialog();
    CreateMenuBar(QStringLiteral("Menu"), ManagerMenu());
    CreateCommandBar(ManagerToolbar(), IDC_LIST, false);

    m_ok->SetupButton(976);
    m_cancel->SetupButton(969);
    m_option->SetupButton(634);
    if (m_manager.IsSelectMode())
        m_ok->setText(QStringLiteral("Select"));
    setWindowTitle(QStringLiteral("Prad Quiltor"));
    m_captionTimer.start();

    DefinitionsManagerKind& kind = m_manager.Kind();
    // The columns are set before RefreshList, which fills them and sizes them to their contents.
    m_model->SetColumns(kind.GetFolderColumn(), kind.GetColumnTitles());
    // A kind that uses locks gets the chance to reload before its entries are first shown. The
    // block ends the progress display before the list is filled.
    if (kind.UsesLocks()) {
        ClosingProgress progress(this, 2, QStringLiteral("Loading..."));
        m_manager.ReloadIfChanged(progress);
    }
    RefreshList();
    UpdateControls();
}

// Rebuilds all rows from the kind's entries while keeping the user's place. Selected titles and
// the top row are read first, since SetEntries replaces what they refer to. The selection returns
// by title, so an entry that was deleted or renamed simply drops out of it.
void CDefinitionsManagerDlg::RefreshList()
{
    const ui::CBusyCursor busy;
    const QStringList selected = m_list->GetSelectedTexts(0);
    // An empty list has no index at this point and gives row -1, which the test on top below
    // passes over, as it does row 0.
    const int top = m_list->indexAt(QPoint(0, 0)).row();
    ManagerEntries entries;
    m_manager.Kind().ListEntries(entries);
    // The row for a new entry appears when creating is allowed and the dialog is not in select
    // mode, where each row must be something that can be picked.
    m_model->SetEntries(entries, m_manager.CanCreate() && !m_manager.IsSelectMode());
    // The list keeps its rows sorted as they change: sort again only when
    // the user sorted by another column or the other way.
    const auto* sorted = qobject_cast<const QSortFilterProxyModel*>(m_list->model());
    if (sorted == nullptr || sorted->sortColumn() != 0 || sorted->sortOrder() != Qt::AscendingOrder)
        m_list->SortByFirstColumn();
    if (!selected.isEmpty())
        m_list->SelectByColumnText(selected, 0);
    // The old top row is capped at the last row: with top at 40 and 30 rows left, qMin(29, 40)
    // scrolls to row 29. This follows the selection so that the former place in the list has the
    // last word on scrolling.
    if (top > 0 && m_model->rowCount() > 0)
        m_list->scrollTo(m_list->model()->index(qMin(m_model->rowCount() - 1, top), 0));
    m_list->AutoSizeColumns();
}

// Leaves out the row for a new entry, so the result can be shorter than SelectedRowCount. Callers
// compare the two: one row with no title means that the new-entry row alone is selected.
QStringList CDefinitionsManagerDlg::SelectedTitles() const
{
    QStringList titles;
    for (int row = 0; row < m_list->model()->rowCount(); ++row)
        if (m_list->IsItemSelected(row) && !IsNewEntryRow(row))
            titles.append(m_list->model()->index(row, 0).data().toString());
    return titles;
}

bool CDefinitionsManagerDlg::IsNewEntryRow(int row) const
{
    // The row is known by its data value and not by its text, so a definition's title cannot be
    // mistaken for it.
    return m_list->model()->index(row, 0).data(DefinitionsManagerModel::ItemDataRole).toLongLong()
        == DefinitionsManagerModel::kNewEntryData;
}

int CDefinitionsManagerDlg::SelectedRowCount() const
{
    return int(m_list->selectionModel()->selectedRows().size());
}

void CDefinitionsManagerDlg::OnNew()
{
    if (m_saving || !m_manager.CanCreate())
        return;
    const ui::CBusyCursor busy;
    // A false result means nothing changed, so the list is not refilled and the modified flag
    // stays as it is.
    if (m_manager.NewEntry())
        ChangeEnding();
}

void CDefinitionsManagerDlg::OnCopy()
{
    const QStringList titles = SelectedTitles();
    if (m_saving || !m_manager.CanCreate() || titles.isEmpty())
        return;
    const ui::CBusyCursor busy;
    const QStringList copies = m_manager.CopyEntries(titles, m_list->GetItemsToArray(0));
    // The refresh must come first, as the copy has no row to select until then. A single copy
    // takes over the selection; with several, the originals stay selected.
    ChangeEnding();
    if (copies.size() == 1) {
        m_list->DeselectAll();
        m_list->SelectItemByText(copies.first(), 0);
    }
}

void CDefinitionsManagerDlg::OnDelete()
{
    const QStringList titles = SelectedTitles();
    if (m_saving || !m_manager.CanDelete() || titles.isEmpty())
        return;
    const ui::CBusyCursor busy;
    if (m_manager.DeleteEntries(titles))
        ChangeEnding();
}

void CDefinitionsManagerDlg::OnProperties()
{
    const QStringList titles = SelectedTitles();
    // Both counts are needed: one entry selected together with the new-entry row gives one title
    // but two rows, and is refused.
    if (m_saving || !m_manager.CanEdit() || titles.size() != 1 || SelectedRowCount() != 1)
        return;
    const ui::CBusyCursor busy;
    if (m_manager.EditEntry(titles.first()))
        ChangeEnding();
}

// Saves without closing. False means that nothing was stored: a save is already running, editing
// is not allowed, there are no changes, or the save failed.
bool CDefinitionsManagerDlg::OnSave()
{
    if (m_saving || !m_manager.CanEdit() || !m_manager.IsModified())
        return false;
    if (!SaveDefinitions())
        return false;
    // List, caption and controls are all read afresh, because the entries and the modified state
    // may differ after a save.
    RefreshList();
    UpdateCaption();
    UpdateControls();
    return true;
}

bool CDefinitionsManagerDlg::SaveDefinitions()
{
    const ui::CBusyCursor busy;
    // The save waits in the event loop (for the file lock, then a moment
    // on "Finished"): OK, Cancel, Save or a change asked for meanwhile is
    // not taken, as what the save stored is what OK then closes on.
    m_saving = true;
    bool saved = false;
    {
        // The inner block destroys the progress display while m_saving is still set, so input
        // handled during its closing is refused as well.
        ClosingProgress progress(this, 5, QStringLiteral("Saving..."));
        saved = m_manager.Save(progress);
    }
    m_saving = false;
    return saved;
}

void CDefinitionsManagerDlg::accept()
{
    if (m_saving)
        return;
    // A failed save leaves the dialog open with its changes, so the user can try again or cancel.
    if (m_manager.IsModified() && !SaveDefinitions())
        return;
    // The choice is reported after the save, so a save that fails reports none, and before the
    // manager is closed. Only the first selected title is passed on.
    if (m_manager.IsSelectMode()) {
        const QStringList titles = SelectedTitles();
        if (!titles.isEmpty())
            m_manager.Kind().OnSelected(titles.first());
    }
    m_manager.CloseWithoutSaving();
    CBaseJockDialog::accept();
}

void CDefinitionsManagerDlg::reject()
{
    if (m_saving)
        return;
    // Cancel in the question keeps the dialog open, and so does Yes when the save fails. No goes
    // on to close and drops the changes.
    if (m_manager.IsModified()) {
        const BoxAnswer answer = m_manager.AskToSaveChanges();
        if (answer == BoxAnswer::Cancel)
            return;
        if (answer == BoxAnswer::Yes && !SaveDefinitions())
            return;
    }
    m_manager.CloseWithoutSaving();
    CBaseJockDialog::reject();
}

// The common end of every change to the entries. The modified flag is set before the controls are
// updated, as they read it, and the list is refilled before the caption, which shows the model's
// entry count.
void CDefinitionsManagerDlg::ChangeEnding()
{
    RefreshList();
    m_manager.SetModified(true);
    UpdateCaption();
    UpdateControls();
}

void CDefinitionsManagerDlg::UpdateCaption()
{
    // Once the caption is set, the delayed update from opening has nothing left to do.
    m_captionTimer.stop();
    setWindowTitle(m_manager.Caption(m_model->EntryCount()));
}

void CDefinitionsManagerDlg::UpdateControls()
{
    const QStringList titles = SelectedTitles();
    const int rows = SelectedRowCount();
    // In select mode OK stands for picking, so it needs exactly one row; otherwise its state is
    // left alone and the dialog can be closed with any selection.
    if (m_manager.IsSelectMode())
        m_ok->setEnabled(rows == 1);
    ManagerState state;
    state.canCreate = m_manager.CanCreate();
    state.canDelete = m_manager.CanDelete();
    state.canEdit = m_manager.CanEdit();
    state.modified = m_manager.IsModified();
    state.entrySelected = !titles.isEmpty();
    // The title count rules out the new-entry row: selected alone it gives rows 1 and titles 0, so
    // it does not pass for an entry.
    state.oneEntrySelected = rows == 1 && titles.size() == 1;
    const ManagerCommandStates states = ManagerCommandStatesFor(state);
    EnableCommandBarButtons(states.enabled, states.disabled);
}

void CDefinitionsManagerDlg::OnDoubleClick()
{
    const int rows = SelectedRowCount();
    // Double-clicking picks the entry and closes the dialog in select mode, with the same steps as
    // OK.
    if (m_manager.IsSelectMode()) {
        if (rows == 1)
            accept();
        return;
    }
    if (!m_manager.CanEdit() || rows != 1)
        return;
    // One row is selected at this point, so an empty title list means the new-entry row, and the
    // double-click creates an entry instead of opening one.
    if (m_manager.CanCreate() && SelectedTitles().isEmpty())
        OnNew();
    else
        OnProperties();
}

} // namespace tw::definitions
