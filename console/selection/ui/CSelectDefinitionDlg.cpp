/*
 * Lists the possible owners of one kind of definitions and turns the selected row into an owner
 * index. OwnersOf reduces the mappings to the plain records the constructor takes, OnInitDialog
 * filters these by the kind bit, and AddRow stores the owner index with each row. On OK accept
 * reads that stored index instead of the row number, since skipped mappings make the two differ.
 */
#include "console/selection/ui/CSelectDefinitionDlg.h"

#include "console/guiservices/CListViewHelper.h"
#include "console/mappings/Mapping.h"
#include "console/mappings/Mappings.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

namespace tw::selection {

CSelectDefinitionDlg::CSelectDefinitionDlg(QWidget* parent, std::uint32_t kindBit, const QString& kindName,
    const QString& userName, const QList<MappedOwner>& mappings, SettingsStore* geometryStore)
    : CBaseDialog(IDD, parent, geometryStore)
    , m_kindBit(kindBit)
    , m_userName(userName)
    , m_mappings(mappings)
{
    setWindowTitle(kindName.isEmpty() ? QStringLiteral("Select definitions...")
                                      : QStringLiteral("Select \"%1\" definitions...").arg(kindName));
    SetTemplateSize(150, 74);
    m_list = PlaceControl(new QTableWidget(this), IDC_LIST, { 0, 0, 150, 54 });
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->horizontalHeader()->setSectionsClickable(false);
    m_ok = PlaceControl(new QPushButton(QStringLiteral("OK"), this), IDOK, { 3, 57, 50, 14 });
    m_ok->setDefault(true);
    auto* cancel = PlaceControl(new QPushButton(QStringLiteral("Cancel"), this), IDCANCEL, { 57, 57, 50, 14 });
    static const ResizeEntry table[] = { { IDC_LIST, 2, 2, 0, 0 }, { IDOK, 0, 0, 0, 2 }, { IDCANCEL, 0, 0, 0, 2 } };
    SetResizeTable(table, 3);
    connect(m_ok, &QPushButton::clicked, this, &CSelectDefinitionDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CSelectDefinitionDlg::reject);
    connect(m_list, &QTableWidget::itemSelectionChanged, this, &CSelectDefinitionDlg::UpdateOk);
    // A double click accepts only with exactly one row selected; selectedRows counts a row only
    // when all its cells are selected.
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this] {
        if (m_list->selectionModel()->selectedRows().size() == 1)
            accept();
    });
}

// Copies every mapping, whatever its kinds, because an owner index is a position in this list.
// Filtering here would shift the index of each mapping after a dropped one.
QList<MappedOwner> CSelectDefinitionDlg::OwnersOf(const definitions::CMappings& mappings)
{
    QList<MappedOwner> owners;
    for (int i = 0; i < mappings.GetCount(); ++i) {
        const definitions::CMapping& mapping = mappings.GetAt(i);
        owners.append({ mapping.GetUserName(), mapping.GetLibraryName(), mapping.GetKinds() });
    }
    return owners;
}

void CSelectDefinitionDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    ui::CListViewHelper helper(m_list);
    helper.SetReportView();
    helper.SetShowSelectionAlways();
    helper.SetStyle(false, true, false);
    const ui::ListColumn columns[] = { { QStringLiteral("Type") }, { QStringLiteral("Entry") } };
    helper.SetColumns(columns);
    AddRow(QStringLiteral("    Own"), m_userName, 0);
    for (qsizetype i = 0; i < m_mappings.size(); ++i) {
        const MappedOwner& mapping = m_mappings.at(i);
        // With kind bit 4 and mappings of kinds 1, 4 and 6, the first is skipped (1 & 4 is 0) and
        // the others become rows 1 and 2 with owner indexes 2 and 3.
        if ((mapping.kinds & m_kindBit) == 0)
            continue;
        // The user name decides: a mapping that has one is listed as a user even if it also names
        // a library.
        if (!mapping.userName.isEmpty())
            AddRow(QStringLiteral("    Mapped User"), mapping.userName, int(i) + 1);
        else
            AddRow(QStringLiteral("    Mapped Library"), mapping.libraryName, int(i) + 1);
    }
    // The own row is added before the loop and without a condition, so row 0 exists even when no
    // mapping matches.
    m_list->selectRow(0);
    helper.AutoSizeAllColumns();
    UpdateOk();
}

void CSelectDefinitionDlg::AddRow(const QString& type, const QString& entry, int ownerIndex)
{
    const int row = m_list->rowCount();
    m_list->insertRow(row);
    auto* typeItem = new QTableWidgetItem(type);
    // The index has to sit on the cell in column 0, the one accept reads it from.
    typeItem->setData(Qt::UserRole, ownerIndex);
    m_list->setItem(row, 0, typeItem);
    m_list->setItem(row, 1, new QTableWidgetItem(entry));
}

void CSelectDefinitionDlg::UpdateOk()
{
    m_ok->setEnabled(!m_list->selectionModel()->selectedRows().isEmpty());
}

void CSelectDefinitionDlg::accept()
{
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    // Without a selected row the dialog stays open and m_ownerIndex is left as it was.
    if (rows.isEmpty())
        return;
    m_ownerIndex = m_list->item(rows.first().row(), 0)->data(Qt::UserRole).toInt();
    CBaseDialog::accept();
}

} // namespace tw::selection
