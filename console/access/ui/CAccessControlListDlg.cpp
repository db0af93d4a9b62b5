/*
 * Edits an ordered list of access-control lines in a table of names and levels. The lines come
 * from a string list or a combo box, InsertLine splits each one into a row, and GetLine joins a
 * row back into text. While the dialog is open the table holds the entries; accept reads them back
 * into m_lines and, if there is one, into the combo box. Rows are mostly counted as shown, but
 * InsertLine takes a row of the source model, and the two differ on a sorted list.
 */
#include "console/access/ui/CAccessControlListDlg.h"

#include "console/access/AccessControlEntry.h"
#include "console/access/ui/AccessComboLines.h"
#include "console/access/ui/CAccessControlEditorDlg.h"

#include "console/core/MessageBoxPresenter.h"
#include "console/ui/CColorListCtrl.h"
#include "console/ui/core/ItemRoles.h"

#include <QFrame>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QStandardItemModel>

namespace tw::access {

CAccessControlListDlg::CAccessControlListDlg(
    QWidget* parent, const QStringList& lines, MessageBoxPresenter& boxes, NameSource names)
    : CBaseJockDialog(IDD, parent, nullptr)
    , m_lines(lines)
    , m_boxes(boxes)
    , m_names(std::move(names))
{
    setWindowTitle(QStringLiteral("Access Control"));
    SetTemplateSize(200, 140);
    m_list = PlaceControl(new ui::CColorListCtrl(this), IDC_LIST, { 0, 0, 200, 100 });
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->SetFullRowSelect(true);
    auto* line = PlaceControl(new QFrame(this), 1025, { 4, 104, 192, 1 });
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_new = PlaceControl(new QPushButton(QStringLiteral("New"), this), IDC_NEW, { 4, 108, 30, 14 });
    m_del = PlaceControl(new QPushButton(QStringLiteral("Del"), this), IDC_DEL, { 36, 108, 30, 14 });
    m_mod = PlaceControl(new QPushButton(QStringLiteral("Mod"), this), IDC_MOD, { 68, 108, 30, 14 });
    m_up = PlaceControl(new QPushButton(QStringLiteral("Up"), this), IDC_UP, { 100, 108, 24, 14 });
    m_down = PlaceControl(new QPushButton(QStringLiteral("Down"), this), IDC_DOWN, { 126, 108, 24, 14 });
    auto* ok = PlaceControl(new QPushButton(QStringLiteral("OK"), this), IDOK, { 94, 124, 50, 14 });
    ok->setDefault(true);
    auto* cancel = PlaceControl(new QPushButton(QStringLiteral("Cancel"), this), IDCANCEL, { 146, 124, 50, 14 });
    static const ResizeEntry table[] = { { IDC_LIST, 2, 2, 0, 0 }, { 1025, 2, 0, 0, 2 }, { IDC_NEW, 0, 0, 0, 2 },
        { IDC_DEL, 0, 0, 0, 2 }, { IDC_MOD, 0, 0, 0, 2 }, { IDC_UP, 0, 0, 0, 2 }, { IDC_DOWN, 0, 0, 0, 2 },
        { IDOK, 0, 0, 0, 2 }, { IDCANCEL, 0, 0, 0, 2 } };
    SetResizeTable(table, int(std::size(table)));
    AddToolTip(IDC_NEW, QStringLiteral("Add a new entry"));
    AddToolTip(IDC_DEL, QStringLiteral("Delete an entry"));
    AddToolTip(IDC_MOD, QStringLiteral("Modify an entry"));
    AddToolTip(IDC_UP, QStringLiteral("Move entry up"));
    AddToolTip(IDC_DOWN, QStringLiteral("Move entry down"));
    connect(m_new, &QPushButton::clicked, this, &CAccessControlListDlg::OnNew);
    connect(m_del, &QPushButton::clicked, this, &CAccessControlListDlg::OnDel);
    connect(m_mod, &QPushButton::clicked, this, &CAccessControlListDlg::OnMod);
    connect(m_up, &QPushButton::clicked, this, &CAccessControlListDlg::OnUp);
    connect(m_down, &QPushButton::clicked, this, &CAccessControlListDlg::OnDown);
    connect(ok, &QPushButton::clicked, this, &CAccessControlListDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CAccessControlListDlg::reject);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &CAccessControlListDlg::OnMod);
    connect(
        m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CAccessControlListDlg::UpdateButtons);
    // A sort moves the selected row without a selection signal.
    connect(m_list->model(), &QAbstractItemModel::layoutChanged, this, &CAccessControlListDlg::UpdateButtons);
}

CAccessControlListDlg::CAccessControlListDlg(
    QWidget* parent, QComboBox* accessCombo, MessageBoxPresenter& boxes, NameSource names)
    : CAccessControlListDlg(parent, QStringList(), boxes, std::move(names))
{
    // Kept for accept, which writes the edited lines back to this box.
    m_combo = accessCombo;
    // The delegated constructor started with no lines; setting them now is early enough, because
    // the table is filled in OnInitDialog.
    GetComboStrings(accessCombo, m_lines);
}

void CAccessControlListDlg::OnInitDialog()
{
    CBaseJockDialog::OnInitDialog();
    m_list->SetColumns({ { QStringLiteral("Name") }, { QStringLiteral("Access") } });
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        InsertLine(int(i), m_lines.at(i));
    m_list->AutoSizeColumns();
    ActivateToolTips(true);
    UpdateButtons();
}

void CAccessControlListDlg::InsertLine(int row, const QString& line)
{
    const CAccessControlEntry entry(line);
    auto* model = qobject_cast<QStandardItemModel*>(m_list->SourceModel());
    // The image goes with the new item: on a sorted list the row it is
    // shown at is not the model's row.
    auto* name = new QStandardItem(entry.GetName());
    // The image is the row's only record of whether the entry is a user or a token; GetLine reads
    // the kind back from it, so a row must not be made without it.
    name->setData(entry.IsToken() ? kTokenImage : kUserImage, ui::ImageIndexRole);
    model->insertRow(row, { name, new QStandardItem(entry.GetLevelText()) });
}

QString CAccessControlListDlg::GetLine(int row) const
{
    // Any image other than kTokenImage counts as a user. The level goes back in as the shown text,
    // so the second column must hold what GetLevelText returns.
    const int kind
        = m_list->GetItemImage(row) == kTokenImage ? CAccessControlEntry::kToken : CAccessControlEntry::kUser;
    const QAbstractItemModel* model = m_list->model();
    return CAccessControlEntry(kind, model->index(row, 0).data().toString(), model->index(row, 1).data().toString())
        .GetText();
}

std::optional<QString> CAccessControlListDlg::Edit(const QString& line)
{
    // A set m_editor takes the place of the dialog. It gets the same line, and an empty optional
    // from it has the effect of Cancel: the callers leave the table as it is.
    if (m_editor)
        return m_editor(this, line);
    // The names are asked for at each edit and not kept, so the editor offers what the source
    // returns at that moment. Without a source both lists are empty and "* Everybody *" is the
    // only user to choose.
    const Names names = m_names ? m_names() : Names();
    CAccessControlEditorDlg editor(this, line, names.users, names.tokens);
    if (editor.exec() != QDialog::Accepted)
        return std::nullopt;
    return editor.GetEntryText();
}

void CAccessControlListDlg::OnNew()
{
    if (const std::optional<QString> line = Edit(QString())) {
        InsertLine(m_list->model()->rowCount(), *line);
        m_list->AutoSizeColumns();
    }
    UpdateButtons();
}

void CAccessControlListDlg::OnMod()
{
    const int row = m_list->GetFirstSelected();
    if (row < 0)
        return;
    if (const std::optional<QString> line = Edit(GetLine(row))) {
        // The edited entry is written into its own row: on a sorted list
        // the shown row is not the model's, and the row stays selected
        // wherever the sort moves it.
        const CAccessControlEntry entry(*line);
        QAbstractItemModel* model = m_list->model();
        // Both indexes are taken before the first setData and are persistent, because a changed
        // name can make the sort move the row; a plain row number could then put the level into
        // another entry.
        const QPersistentModelIndex name = model->index(row, 0);
        const QPersistentModelIndex level = model->index(row, 1);
        model->setData(name, entry.IsToken() ? kTokenImage : kUserImage, ui::ImageIndexRole);
        model->setData(name, entry.GetName());
        model->setData(level, entry.GetLevelText());
        m_list->AutoSizeColumns();
    }
    UpdateButtons();
}

void CAccessControlListDlg::OnDel()
{
    const int row = m_list->GetFirstSelected();
    // The row is tested first, so the question appears only when there is something to delete; any
    // answer but Yes keeps the entry.
    if (row < 0
        || m_boxes.ask(QStringLiteral("Delete"), QStringLiteral("Really deleted the selected entry ?"),
               { BoxButtons::Icon::Question, BoxAnswer::Yes })
            != BoxAnswer::Yes)
        return;
    // `row` is a shown row, so it is removed through the shown model and not through the source
    // model.
    m_list->model()->removeRow(row);
    const int rows = m_list->model()->rowCount();
    // The entry that moved up into the gap is selected, or the new last one: deleting row 0 of 3
    // selects row 0, deleting row 2 of 3 selects row 1. Repeated deletes thus need no new click.
    if (rows > 0)
        m_list->SelectItem(qMin(row, rows - 1), true);
    m_list->AutoSizeColumns();
    UpdateButtons();
}

void CAccessControlListDlg::OnUp()
{
    MoveSelected(-1);
}

void CAccessControlListDlg::OnDown()
{
    MoveSelected(1);
}

void CAccessControlListDlg::MoveSelected(int by)
{
    const int row = m_list->GetFirstSelected();
    const int other = row + by;
    // `row` needs its own test: with nothing selected it is -1, and a move down would give 0 for
    // `other`, which is a valid row.
    if (row >= 0 && other >= 0 && other < m_list->model()->rowCount()) {
        // A sorted list would sort a swapped row back: the order shown
        // becomes the list's own first, as the lines are stored in it.
        if (m_list->IsSorted()) {
            // The texts are collected in shown order before the rows are removed, as GetLine reads
            // them from the table.
            QStringList shown;
            for (int at = 0; at < m_list->model()->rowCount(); ++at)
                shown.append(GetLine(at));
            m_list->SourceModel()->removeRows(0, m_list->SourceModel()->rowCount());
            // With the sort gone, shown and source rows are the same, so InsertLine can be given
            // the shown positions.
            m_list->ClearSort();
            for (qsizetype at = 0; at < shown.size(); ++at)
                InsertLine(int(at), shown.at(at));
            // Removing the rows dropped the selection. The shown order has not changed, so the
            // entry is back at the same row: with "a", "b", "c" shown and "b" moved up, row 1 is
            // selected again and the swap gives "b", "a", "c".
            m_list->SelectItem(row, true);
        }
        m_list->SwapItems(row, other);
    }
    UpdateButtons();
}

void CAccessControlListDlg::UpdateButtons()
{
    // The state depends on the row's position and on the row count, which can change without a
    // selection signal; the methods that change rows therefore call this themselves. Of 3 rows,
    // row 0 disables Up and row 2 disables Down. With no selection `row` is -1 and all four
    // buttons are disabled.
    const int row = m_list->GetFirstSelected();
    m_del->setEnabled(row >= 0);
    m_mod->setEnabled(row >= 0);
    m_up->setEnabled(row > 0);
    m_down->setEnabled(row >= 0 && row + 1 < m_list->model()->rowCount());
}

void CAccessControlListDlg::accept()
{
    m_lines.clear();
    // The rows are read as shown, so a sort still active at OK becomes the stored order.
    for (int row = 0; row < m_list->model()->rowCount(); ++row)
        m_lines.append(GetLine(row));
    // m_combo is set when the dialog was opened for a combo box. If all the entries were deleted,
    // the box goes back to showing "Full".
    if (m_combo)
        FillComboFromArray(m_combo, m_lines);
    CBaseJockDialog::accept();
}

} // namespace tw::access
