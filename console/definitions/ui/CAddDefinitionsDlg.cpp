/*
 * Lets the user choose which parsed entries to add and how title conflicts are settled.
 * OnInitDialog parses the lines through the kind's hook and fills the list with every entry
 * ticked; after an edit, Fill rebuilds the rows from the parsed list. Rows are matched to entries
 * by title, since sorting parts row numbers from parsed positions. Nothing leaves the parsed list
 * until accept, so the caller reads the result and the conflict mode after the dialog has ended.
 */
#include "console/definitions/ui/CAddDefinitionsDlg.h"

#include "console/ui/CColorListCtrl.h"
#include "console/ui/CMyXTButton.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QRadioButton>
#include <QStandardItemModel>

namespace tw::definitions {

CAddDefinitionsDlg::CAddDefinitionsDlg(QWidget* parent, const QStringList& lines, SettingsStore* store)
    : CBaseJockDialog(IDD, parent, store)
    , m_lines(lines)
{
    SetTemplateSize(320, 190);
    m_list = PlaceControl(new ui::CColorListCtrl(this), IDC_LIST, { 0, 0, 320, 92 });
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->header()->setSectionsClickable(false);
    m_all = PlaceControl(new ui::CMyXTButton(QStringLiteral("A&ll"), this), IDC_ALL, { 4, 102, 50, 14 });
    m_none = PlaceControl(new ui::CMyXTButton(QStringLiteral("&None"), this), IDC_NONE, { 4, 118, 50, 14 });
    PlaceControl(
        new QGroupBox(QStringLiteral("If a title is already in use..."), this), IDC_GROUP, { 66, 98, 248, 62 });
    const char* texts[] = { "Add new &entry (renamed)", "&Overwrite existing entry",
        "&Overwrite existing entry, keeping user customisations" };
    auto* group = new QButtonGroup(this);
    // Control ids, button ids and positions all follow the mode number: mode 2 gets id 1045 + 2 =
    // 1047, which is IDC_KEEP, at height 112 + 28 = 140. The ConflictMode values and the three
    // consecutive ids must therefore stay in step.
    for (int mode = 0; mode < 3; ++mode) {
        m_modes[mode] = PlaceControl(new QRadioButton(QString::fromLatin1(texts[mode]), this), IDC_RENAME + mode,
            { 72, 112 + 14 * mode, 240, 10 });
        group->addButton(m_modes[mode], mode);
    }
    m_modes[kRename]->setChecked(true);
    auto* line = PlaceControl(new QFrame(this), IDC_ETCHED, { 7, 163, 306, 1 });
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_add = PlaceControl(new ui::CMyXTButton(QStringLiteral("&Add"), this), IDOK, { 7, 168, 50, 14 });
    m_add->setDefault(true);
    m_properties
        = PlaceControl(new ui::CMyXTButton(QStringLiteral("&Properties"), this), IDC_PROPERTIES, { 59, 168, 56, 14 });
    m_cancel = PlaceControl(new ui::CMyXTButton(QStringLiteral("Cancel"), this), IDCANCEL, { 117, 168, 50, 14 });
    static const ResizeEntry table[] = { { IDC_LIST, 2, 2, 0, 0 }, { IDC_ETCHED, 2, 0, 0, 2 }, { IDC_ALL, 0, 0, 0, 2 },
        { IDC_NONE, 0, 0, 0, 2 }, { IDC_GROUP, 0, 0, 0, 2 }, { IDC_RENAME, 0, 0, 0, 2 }, { IDC_OVERWRITE, 0, 0, 0, 2 },
        { IDC_KEEP, 0, 0, 0, 2 }, { IDC_PROPERTIES, 0, 0, 0, 2 }, { IDOK, 0, 0, 0, 2 }, { IDCANCEL, 0, 0, 0, 2 } };
    SetResizeTable(table, int(std::size(table)));

    connect(m_add, &QPushButton::clicked, this, &CAddDefinitionsDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CAddDefinitionsDlg::reject);
    connect(m_all, &QPushButton::clicked, this, [this] { SetAllChecked(true); });
    connect(m_none, &QPushButton::clicked, this, [this] { SetAllChecked(false); });
    connect(m_properties, &QPushButton::clicked, this, &CAddDefinitionsDlg::OnProperties);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &CAddDefinitionsDlg::OnProperties);
    // Ticking a box changes model data, not the selection, so the Add button needs this signal
    // besides the selection one.
    connect(m_list->SourceModel(), &QAbstractItemModel::dataChanged, this, &CAddDefinitionsDlg::UpdateButtons);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CAddDefinitionsDlg::UpdateButtons);
}

int CAddDefinitionsDlg::GetConflictMode() const
{
    for (int mode = 0; mode < 3; ++mode)
        if (m_modes[mode]->isChecked())
            return mode;
    // The button group is exclusive and starts with a checked button, so this is just a fallback.
    return kRename;
}

void CAddDefinitionsDlg::OnInitDialog()
{
    // The kind's hooks are virtual and cannot be reached in the derived class from this
    // constructor, so the work that depends on them waits until here.
    SetGeometryKey(quint32(GetKindNumber()));
    CBaseJockDialog::OnInitDialog();
    m_cancel->SetupButton(969);
    m_none->SetupButton(984);
    m_all->SetupButton(983);
    m_add->SetupButton(976);
    m_properties->SetupButton(965);
    ParseLines(m_lines);
    setWindowTitle(QStringLiteral("Add %1").arg(GetKindTitle()));
    m_list->SetFullRowSelect(true);
    m_list->EnableCheckBoxes();
    const std::optional<QString> extra = GetExtraColumn();
    // Remembered for Fill, which must give each row a fourth cell exactly when there is a fourth
    // column.
    m_extraColumn = extra.has_value();
    QList<ui::ListColumn> columns = { { QStringLiteral("Add") }, { QStringLiteral("Title") },
        { GetCommentColumn().value_or(QStringLiteral("Comment")) } };
    if (extra)
        columns.append({ *extra });
    m_list->SetColumns(columns);
    Fill(true);
    m_modes[kKeepCustomisations]->setEnabled(m_keepAllowed);
}

// Selection and ticks are noted by title before the rows are removed, then put back on the new
// rows. With tickAll false, a title that was not in the list before comes back unticked and
// unselected, which is why OnProperties treats a renamed entry separately.
void CAddDefinitionsDlg::Fill(bool tickAll)
{
    QStringList selected;
    QStringList ticked;
    for (int row = 0; row < m_list->model()->rowCount(); ++row) {
        const QString title = m_list->model()->index(row, 1).data().toString();
        if (m_list->IsItemSelected(row))
            selected.append(title);
        if (m_list->GetCheck(row))
            ticked.append(title);
    }
    QStringList titles;
    QStringList comments;
    QStringList extras;
    ListEntries(titles, comments, extras);
    auto* model = qobject_cast<QStandardItemModel*>(m_list->SourceModel());
    model->removeRows(0, model->rowCount());
    for (qsizetype i = 0; i < titles.size(); ++i) {
        // value() gives an empty text where a hook returns fewer comments or extras than titles;
        // CAddDefinitionsFor, for one, leaves the extras empty.
        QList<QStandardItem*> cells
            = { new QStandardItem(), new QStandardItem(titles.at(i)), new QStandardItem(comments.value(i)) };
        if (m_extraColumn)
            cells.append(new QStandardItem(extras.value(i)));
        // The item belongs to no model yet, so setting its tick sends no dataChanged.
        cells.first()->setData(
            tickAll || ticked.contains(titles.at(i)) ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        model->appendRow(cells);
    }
    // Sorting comes before the selection is restored, as the loop below works on row numbers of
    // the sorted view.
    m_list->SortByColumn(1, true);
    for (int row = 0; row < m_list->model()->rowCount(); ++row)
        if (selected.contains(m_list->model()->index(row, 1).data().toString()))
            m_list->SelectItem(row, true);
    m_list->AutoSizeColumns();
    UpdateButtons();
}

void CAddDefinitionsDlg::UpdateButtons()
{
    m_properties->setEnabled(m_list->selectionModel()->selectedRows().size() == 1);
    m_add->setEnabled(m_list->HasCheckedItems());
}

void CAddDefinitionsDlg::OnProperties()
{
    const int row = m_list->GetFirstSelected();
    if (row < 0)
        return;
    const QString title = m_list->model()->index(row, 1).data().toString();
    // Read before the edit, because Fill throws the old row away.
    const bool ticked = m_list->GetCheck(row);
    QStringList before;
    QStringList comments;
    QStringList extras;
    ListEntries(before, comments, extras);
    if (!EditEntry(title))
        return;
    Fill(false);
    // An edit keeps the entry's place in the parsed list: a renamed entry
    // keeps its tick and selection under its new title.
    QStringList after;
    ListEntries(after, comments, extras);
    // Position links the old title to the new one: with A, B, C before and B renamed to X, indexOf
    // gives 1 and after.value(1) gives X. The parsed order is used, not the row, as a rename may
    // move the row in the sorted list.
    const QString renamed = after.value(before.indexOf(title));
    const int shown = int(m_list->GetItemsToArray(1).indexOf(renamed));
    // An unchanged title already has its tick and selection back from Fill.
    if (renamed == title || shown < 0)
        return;
    m_list->SetCheck(shown, ticked);
    m_list->SelectItem(shown, true);
    UpdateButtons();
}

void CAddDefinitionsDlg::SetAllChecked(bool checked)
{
    m_list->CheckAll(checked);
    UpdateButtons();
}

void CAddDefinitionsDlg::accept()
{
    // accept is public and may be called without the Add button, so the rule that something must
    // be ticked is checked here too.
    if (!m_list->HasCheckedItems())
        return;
    // The unticked titles are gathered first and removed afterwards; what remains in the parsed
    // list is what the caller imports.
    QStringList dropped;
    for (int row = 0; row < m_list->model()->rowCount(); ++row)
        if (!m_list->GetCheck(row))
            dropped.append(m_list->model()->index(row, 1).data().toString());
    for (const QString& title : std::as_const(dropped))
        RemoveEntry(title);
    CBaseJockDialog::accept();
}

} // namespace tw::definitions
