/*
 * Lets the user edit a working copy of a list of strings. The constructor builds the controls and
 * their connections, OnInitDialog fills the entries model from m_strings, and the toolbar and the
 * in-place editor then change only that model. Just accept writes the lines back to m_strings,
 * which is why cancelling needs no undo. UpdateToolbar runs after selection changes, insertions,
 * removals and moves, so that the buttons match the selected line.
 */
#include "console/ui/CEditListDlg.h"

#include "console/ui/CBitmapTipButton.h"
#include "console/ui/CFontHelper.h"
#include "console/ui/CListBoxPair.h"
#include "console/ui/NumberedResources.h"
#include "console/ui/core/EntriesModel.h"

#include <QAction>
#include <QListView>
#include <QToolBar>
#include <QVBoxLayout>

namespace tw::ui {

CEditListDlg::CEditListDlg(
    QWidget* parent, SettingsStore* localStore, const QString& title, const QRect& position, const QStringList& strings)
    : CBaseDialog(IDD, parent, localStore)
    , m_entries(new EntriesModel(this))
    , m_position(position)
    , m_strTitle(title)
    , m_strings(strings)
{
    SetTemplateSize(186, 150);
    auto* frame = PlaceControl(new QWidget(this), IDC_LIST, { 7, 7, 172, 114 });
    auto* bar = new QToolBar(frame);
    bar->setIconSize(QSize(16, 16));
    m_list = new QListView(frame);
    m_list->setModel(m_entries);
    m_lines = CListBoxPair(m_list, m_list);
    m_list->setFont(CFontHelper::CreateCourierFont10());
    m_list->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    m_entries->SetEditable(true);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(m_list);
    bar->addAction(QStringLiteral("New"), this, &CEditListDlg::NewLine);
    m_delete = bar->addAction(QStringLiteral("Delete"), this, &CEditListDlg::DeleteLine);
    m_up = bar->addAction(QStringLiteral("Up"), this, [this] {
        m_lines.MoveUp();
        // Refreshed by hand, because the connections below cover only selection changes, inserted
        // rows and removed rows.
        UpdateToolbar();
    });
    m_down = bar->addAction(QStringLiteral("Down"), this, [this] {
        m_lines.MoveDown();
        UpdateToolbar();
    });
    // Has to come after setModel, which gives the view a new selection model.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CEditListDlg::UpdateToolbar);
    connect(m_entries, &QAbstractItemModel::rowsInserted, this, &CEditListDlg::UpdateToolbar);
    connect(m_entries, &QAbstractItemModel::rowsRemoved, this, &CEditListDlg::UpdateToolbar);

    auto* ok = PlaceControl(new CBitmapTipButton(QStringLiteral("OK"), this), IDOK, { 7, 129, 50, 14 });
    auto* cancel = PlaceControl(new CBitmapTipButton(QStringLiteral("Cancel"), this), IDCANCEL, { 61, 129, 50, 14 });
    ok->SetBitmap(IDB_CONTINUE, CBitmapTipButton::BitmapLeft);
    cancel->SetBitmap(IDB_ABORT, CBitmapTipButton::BitmapLeft);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CEditListDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CEditListDlg::reject);

    SetGeometryKeyName(title);
    static const ResizeEntry table[] = {
        { IDC_LIST, 2, 2, 0, 0 },
        { IDOK, 0, 0, 0, 2 },
        { IDCANCEL, 0, 0, 0, 2 },
    };
    // The 3 is the number of rows in table and must change with it.
    SetResizeTable(table, 3);
}

void CEditListDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    m_entries->SetEntries(m_strings);
    setWindowTitle(m_strTitle);
    // A zero in either coordinate counts as no position: (100, 200) moves the dialog to (110,
    // 210), while (0, 200) leaves it where it is.
    if (m_position.left() != 0 && m_position.top() != 0)
        move(m_position.left() + 10, m_position.top() + 10);
    UpdateToolbar();
    m_list->setFocus();
}

void CEditListDlg::NewLine()
{
    // The new line goes below the selected one: with row 2 selected it becomes row 3. It is
    // selected before editing starts, so the toolbar already refers to it.
    const int row = m_entries->InsertEntry(CListBoxPair::Selection(m_list) + 1, QString());
    CListBoxPair::Select(m_list, row);
    m_list->edit(m_entries->index(row));
}

void CEditListDlg::DeleteLine()
{
    const int row = CListBoxPair::Selection(m_list);
    // The selection stays at the same row, or moves to the new last one. Deleting row 3 of four
    // lines leaves three and selects min(3, 2) = 2; deleting the only line gives -1, no row.
    if (m_entries->RemoveEntry(row))
        CListBoxPair::Select(m_list, std::min(row, m_entries->Count() - 1));
}

void CEditListDlg::UpdateToolbar()
{
    m_delete->setEnabled(m_lines.ButtonEnabled(CListBoxPair::SecondHasSelection));
    m_up->setEnabled(m_lines.ButtonEnabled(CListBoxPair::CanMoveUp));
    m_down->setEnabled(m_lines.ButtonEnabled(CListBoxPair::CanMoveDown));
}

void CEditListDlg::accept()
{
    // Rebuilt before the base class accepts, so that code run on acceptance already reads the
    // edited lines.
    m_strings.clear();
    for (const QString& line : m_entries->Entries()) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            m_strings.append(trimmed);
    }
    CBaseDialog::accept();
}

} // namespace tw::ui
