/*
 * Lets the user choose a data source name: the archive or security one from the preferences, or
 * one from a list of the ODBC sources. OnInitDialog fills the list through EnumDataSources and
 * starts on the archive choice. From then on clicks on the radio buttons and changes of the list
 * selection both end in UpdateControls, which decides whether OK is enabled. The name is looked up
 * only in accept, which leaves it in m_dsn.
 */
#include "console/selection/ui/CSelectDsnDlg.h"

#include "console/guiservices/CListViewHelper.h"
#include "console/settings/CPrefs.h"
#include "console/ui/OkCancelButtons.h"
#include "platform/odbc/DataSourceListing.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tw::selection {

CSelectDsnDlg::CSelectDsnDlg(QWidget* parent, const settings::CPrefs& prefs)
    : CBaseDialog(IDD, parent, nullptr)
    , m_prefs(prefs)
{
    auto* layout = new QVBoxLayout(this);
    m_choice = new QButtonGroup(this);
    const std::pair<int, const char*> radios[] = {
        { IDC_ARCHIVE, "&Archive Database" },
        { IDC_SECURITY, "&Security Database (Events logs)" },
        { IDC_OTHER, "Other - select from list below..." },
    };
    // The choice value serves as index into radios and as button id in the group, so the table
    // rows must stay in the order of the constants.
    for (int choice = kArchive; choice <= kOther; ++choice) {
        auto* radio = new QRadioButton(QString::fromLatin1(radios[choice].second), this);
        SetControlId(radio, radios[choice].first);
        m_choice->addButton(radio, choice);
        layout->addWidget(radio);
    }
    m_list = new QTableWidget(this);
    SetControlId(m_list, IDC_LIST);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    layout->addWidget(m_list, 1);
    layout->addWidget(ui::AddOkCancelButtons(this));
    // Looked up by control id, so this must follow AddOkCancelButtons. UpdateControls uses the
    // pointer without a null check.
    m_ok = qobject_cast<QPushButton*>(GetDlgItem(IDOK));

    // The idClicked signal comes from clicks, not from setChecked, so code that checks a button
    // itself has to call UpdateControls afterwards.
    connect(m_choice, &QButtonGroup::idClicked, this, &CSelectDsnDlg::UpdateControls);
    connect(m_list, &QTableWidget::itemSelectionChanged, this, &CSelectDsnDlg::OnItemChangedList);
    connect(m_list, &QTableWidget::cellDoubleClicked, this, &CSelectDsnDlg::accept);
}

// Appends to three parallel lists, where one position describes one source: user sources first,
// then system sources.
void CSelectDsnDlg::EnumDataSources(QStringList& types, QStringList& names, QStringList& drivers)
{
    const std::pair<odbc::DataSourceScope, const char*> passes[] = {
        { odbc::DataSourceScope::User, "User" },
        { odbc::DataSourceScope::System, "System" },
    };
    for (const auto& [scope, type] : passes) {
        const odbc::DataSourceListing listing = odbc::listDataSources(scope);
        // Ends the whole enumeration, not just this pass. If the system pass fails to start, the
        // user sources already appended stay in the lists.
        if (!listing.started)
            return;
        for (std::size_t i = 0; i < listing.names.size(); ++i) {
            types.append(QString::fromLatin1(type));
            names.append(QString::fromStdString(listing.names[i]));
            drivers.append(QString::fromStdString(listing.descriptions[i]));
        }
    }
}

void CSelectDsnDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    setWindowTitle(QStringLiteral("Select an ODBC Data Source"));
    ui::CListViewHelper helper(m_list);
    helper.SetStyle(false, true, false);
    helper.SetShowSelectionAlways();
    const ui::ListColumn columns[] = {
        { QStringLiteral("DSN Type") },
        { QStringLiteral("Name") },
        { QStringLiteral("Driver") },
    };
    helper.SetColumns(columns);

    QStringList types;
    QStringList names;
    QStringList drivers;
    EnumDataSources(types, names, drivers);
    {
        // While blocked, selectRow(0) can't reach OnItemChangedList, which would mark "Other" as
        // if the user had picked a row.
        const QSignalBlocker quiet(m_list);
        for (qsizetype i = 0; i < names.size(); ++i)
            helper.AppendRow({ types[i], names[i], drivers[i] });
        // Sorting comes before the selection, so that the row selected is the top one of the
        // sorted list.
        helper.SortByFirstColumn();
        if (m_list->rowCount() > 0)
            m_list->selectRow(0);
    }
    helper.AutoSizeAllColumns();
    m_choice->button(kArchive)->setChecked(true);
    UpdateControls();
}

int CSelectDsnDlg::selectedRow() const
{
    // Gives a row only for a single selected range one row high; no selection, several ranges or a
    // taller range give -1.
    const QList<QTableWidgetSelectionRange> ranges = m_list->selectedRanges();
    return ranges.size() == 1 && ranges.front().rowCount() == 1 ? ranges.front().topRow() : -1;
}

void CSelectDsnDlg::UpdateControls()
{
    // The two preference choices need no row. "Other" does: with an empty list selectedRow gives
    // -1 and OK is disabled.
    m_ok->setEnabled(m_choice->checkedId() != kOther || selectedRow() >= 0);
}

void CSelectDsnDlg::OnItemChangedList()
{
    // Touching the list means "Other", and the exclusive group unchecks the previous choice. A
    // selection that was cleared also lands here and then disables OK.
    m_choice->button(kOther)->setChecked(true);
    UpdateControls();
}

void CSelectDsnDlg::accept()
{
    switch (m_choice->checkedId()) {
    case kArchive:
        m_dsn = m_prefs.GetArchiveDSN();
        break;
    case kSecurity:
        m_dsn = m_prefs.GetSecurityDSN();
        break;
    default: {
        const int row = selectedRow();
        // Keeps the dialog open when "Other" has no usable row, since accept can also be called
        // while OK is disabled.
        if (row < 0)
            return;
        // Column 1 holds the source name; columns 0 and 2 hold its type and driver.
        m_dsn = m_list->item(row, 1)->text();
        break;
    }
    }
    CBaseDialog::accept();
}

} // namespace tw::selection
