/*
 * Keeps a tree of folders and a list of paths in step: selecting a list row shows its path in the
 * tree, and choosing a tree item writes its path back into that row. The folders live in m_folders
 * while the tree shows them through the sorting proxy m_sorted, so an index is mapped each time it
 * crosses between the two. m_ready keeps the two directions from answering each other and stays
 * false until OnInitDialog has filled both sides. The constructor only builds and connects the
 * controls, and the result text is set in accept alone.
 */
#include "console/selection/ui/CSelectFolderDlg.h"

#include "console/selection/FolderPaths.h"

#include "console/ui/CColorListCtrl.h"
#include "console/ui/CCreateFolderDlg.h"
#include "console/ui/CMyXTButton.h"
#include "console/ui/core/TreeItemModel.h"

#include <QFrame>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTreeView>

namespace tw::selection {

CSelectFolderDlg::CSelectFolderDlg(QWidget* parent, const QString& root, const QStringList& folderTexts,
    const QString& current, bool multiple, MessageBoxPresenter& boxes, SettingsStore* geometryStore)
    : CBaseJockDialog(IDD, parent, geometryStore)
    , m_root(root)
    , m_known(KnownFolders(folderTexts))
    , m_current(current)
    , m_multiple(multiple)
    , m_boxes(boxes)
    , m_folders(new ui::TreeItemModel(this))
    , m_sorted(new QSortFilterProxyModel(this))
{
    setWindowTitle(QStringLiteral("Select Folder"));
    SetTemplateSize(300, 200);
    PlaceControl(new QLabel(QStringLiteral("This will add the definition to the folder(s) of your choice."), this), 0,
        { 7, 4, 286, 10 });
    PlaceControl(
        new QLabel(QStringLiteral("The folder list (below) is constructed from your current definitions."), this), 0,
        { 7, 16, 286, 10 });
    m_tree = PlaceControl(new QTreeView(this), IDC_TREE, { 7, 30, 228, 108 });
    m_sorted->setSourceModel(m_folders);
    m_sorted->setSortCaseSensitivity(Qt::CaseSensitive);
    // One call is enough: the proxy sorts dynamically by default, so folders added to m_folders
    // later also appear in their sorted place.
    m_sorted->sort(0);
    m_tree->setModel(m_sorted);
    m_tree->setHeaderHidden(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* ok = PlaceControl(new ui::CMyXTButton(QStringLiteral("OK"), this), IDOK, { 240, 30, 55, 14 });
    ok->setDefault(true);
    auto* cancel = PlaceControl(new ui::CMyXTButton(QStringLiteral("Cancel"), this), IDCANCEL, { 240, 47, 55, 14 });
    m_newFolder
        = PlaceControl(new QPushButton(QStringLiteral("&New Folder..."), this), IDC_NEW_FOLDER, { 240, 64, 55, 14 });
    auto* line = PlaceControl(new QFrame(this), IDC_SEPARATOR, { 7, 143, 288, 1 });
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_list = PlaceControl(new ui::CColorListCtrl(this), IDC_LIST, { 7, 148, 228, 45 });
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_add = PlaceControl(new ui::CMyXTButton(QStringLiteral("&Add"), this), IDC_ADD, { 240, 148, 55, 14 });
    m_remove = PlaceControl(new ui::CMyXTButton(QStringLiteral("&Remove"), this), IDC_REMOVE, { 240, 165, 55, 14 });
    static const ResizeEntry table[] = { { IDC_TREE, 2, 2, 0, 0 }, { IDOK, 0, 0, 2, 0 }, { IDCANCEL, 0, 0, 2, 0 },
        { IDC_NEW_FOLDER, 0, 0, 2, 0 }, { IDC_SEPARATOR, 2, 0, 0, 2 }, { IDC_LIST, 2, 0, 0, 2 },
        { IDC_ADD, 0, 0, 2, 2 }, { IDC_REMOVE, 0, 0, 2, 2 } };
    SetResizeTable(table, int(std::size(table)));

    connect(ok, &QPushButton::clicked, this, &CSelectFolderDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CSelectFolderDlg::reject);
    connect(m_newFolder, &QPushButton::clicked, this, &CSelectFolderDlg::OnNewFolder);
    connect(m_add, &QPushButton::clicked, this, &CSelectFolderDlg::OnAdd);
    connect(m_remove, &QPushButton::clicked, this, &CSelectFolderDlg::OnRemove);
    // A view gets a new selection model with setModel, so this connection must come after the
    // proxy is set, or it would listen to the wrong object.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, &CSelectFolderDlg::OnTreeSelection);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CSelectFolderDlg::OnListSelection);
}

CSelectFolderDlg::~CSelectFolderDlg() = default;

void CSelectFolderDlg::OnInitDialog()
{
    CBaseJockDialog::OnInitDialog();
    m_list->SetColumns({ { QStringLiteral("Definitions") } });
    m_list->SetItemsFromArray(FolderRows(m_root, m_current), 0);
    // A selection signal raised here arrives while m_ready is false, so OnListSelection leaves the
    // still empty tree alone; row 0 is shown further down, once the folders are in.
    m_list->SelectItem(0, true);
    m_list->AutoSizeColumns();
    m_add->SetButtonIcon(457);
    m_remove->SetButtonIcon(458);
    m_add->setVisible(m_multiple);
    m_remove->setVisible(m_multiple);

    // Known folders are split at the backslash ("A\B" gives "A" and "B") and go in below the root
    // item. ShowRowInTree, by contrast, starts a row's path at the top level, because the rows'
    // texts are taken as full paths.
    const QModelIndex rootItem = m_folders->InsertItem(m_root, 0);
    for (const QString& known : std::as_const(m_known))
        if (!known.isEmpty())
            AddPath(*m_folders, rootItem, known.split(QLatin1Char('\\')), 0);
    m_tree->expandAll();
    if (m_list->model()->rowCount() > 0)
        ShowRowInTree(0);
    UpdateControls();
    // Set last, so that nothing chosen in the tree during the filling is written into the list.
    m_ready = true;
}

// Takes an index of m_folders, not of the proxy. Setting the current item raises OnTreeSelection,
// which rewrites the selected row unless the caller has cleared m_ready.
void CSelectFolderDlg::SelectTreeItem(const QModelIndex& item)
{
    const QModelIndex shown = m_sorted->mapFromSource(item);
    m_tree->setCurrentIndex(shown);
    m_tree->scrollTo(shown);
}

// m_ready is cleared meanwhile so that selecting the tree item does not write back into the list.
// The former value is restored, not simply true, because OnInitDialog calls this before the dialog
// is ready. An empty row leaves the tree as it is.
void CSelectFolderDlg::ShowRowInTree(int row)
{
    const QString text = m_list->model()->index(row, 0).data().toString();
    const bool ready = m_ready;
    m_ready = false;
    if (!text.isEmpty()) {
        const QModelIndex item = AddPath(*m_folders, {}, text.split(QLatin1Char('\\')), 0);
        m_tree->expandAll();
        SelectTreeItem(item);
    }
    m_ready = ready;
}

void CSelectFolderDlg::OnTreeSelection()
{
    if (!m_ready)
        return;
    const int row = m_list->GetFirstSelected();
    const QModelIndex item = m_sorted->mapToSource(m_tree->currentIndex());
    if (row < 0 || !item.isValid())
        return;
    // Changes the row's text in place, so the list selection stays and OnListSelection is not
    // needed.
    m_list->model()->setData(m_list->model()->index(row, 0), ItemPath(*m_folders, item));
    m_list->AutoSizeColumns();
}

void CSelectFolderDlg::OnListSelection()
{
    const int row = m_list->GetFirstSelected();
    if (m_ready && row >= 0)
        ShowRowInTree(row);
    // Runs also when no row is selected or the dialog is not ready yet, since the controls must
    // follow the selection in both cases.
    UpdateControls();
}

void CSelectFolderDlg::OnNewFolder()
{
    ui::CCreateFolderDlg dialog(this, m_boxes);
    if (dialog.exec() == QDialog::Accepted)
        AddFolder(dialog.m_strFolder);
}

// The name is passed as a single path part and is not split here. m_ready is left alone on
// purpose: selecting the new item raises OnTreeSelection, which puts the new path into the
// selected row.
void CSelectFolderDlg::AddFolder(const QString& name)
{
    const QModelIndex parent = m_sorted->mapToSource(m_tree->currentIndex());
    const QModelIndex item = AddPath(*m_folders, parent, { name }, 0);
    m_tree->expandAll();
    SelectTreeItem(item);
}

// A new row starts as the bare root text until a tree item is chosen for it. The list is refilled
// as a whole and the last row selected: with two rows before, the size is 3 and the row is 2.
void CSelectFolderDlg::OnAdd()
{
    QStringList rows = m_list->GetItemsToArray(0);
    rows.append(m_root);
    m_list->SetItemsFromArray(rows, 0);
    m_list->DeselectAll();
    m_list->SelectItem(int(rows.size()) - 1, true);
}

void CSelectFolderDlg::OnRemove()
{
    const int row = m_list->GetFirstSelected();
    if (row < 0 || m_list->model()->rowCount() < 2)
        return;
    m_list->model()->removeRow(row);
    m_list->SelectItem(0, true);
    // Called again after the removal so that the remaining rows are counted: when two rows become
    // one, Remove is disabled.
    UpdateControls();
}

void CSelectFolderDlg::UpdateControls()
{
    // The tree and New Folder write into the selected row, so without one they have nothing to
    // work on.
    const bool selected = m_list->GetFirstSelected() >= 0;
    m_tree->setEnabled(selected);
    m_newFolder->setEnabled(selected);
    m_add->setEnabled(m_multiple);
    m_remove->setEnabled(selected && m_list->model()->rowCount() > 1);
}

void CSelectFolderDlg::accept()
{
    // Stored before the base class closes the dialog, so the caller can read it as soon as exec
    // returns. After Cancel it stays empty.
    m_result = JoinFolderRows(m_list->GetItemsToArray(0));
    CBaseJockDialog::accept();
}

} // namespace tw::selection
