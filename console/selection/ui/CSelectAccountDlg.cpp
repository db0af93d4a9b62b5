/*
 * Fills one list with tagged lines for accounts and libraries and, on OK, splits the chosen line
 * back into a name and a kind. OnInitDialog writes each line as a tag, a tab and the name; accept
 * relies on that exact shape, so the two must change together. The results are written only in
 * accept and keep their defaults after a cancel.
 */
#include "console/selection/ui/CSelectAccountDlg.h"

#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace tw::selection {

namespace cselect_account_dlg {

// Compares UTF-16 code units, so case counts: "Zoe" (Z is 90) comes before "adam" (a is 97). The
// list is taken by value, which leaves the caller's order alone.
QStringList SortedByCode(QStringList names)
{
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    return names;
}

} // namespace cselect_account_dlg

using namespace cselect_account_dlg;

CSelectAccountDlg::CSelectAccountDlg(QWidget* parent, bool includeLibraries, const QStringList& userNames,
    const QStringList& libraryNames, SettingsStore* geometryStore)
    : CBaseJockDialog(IDD, parent, geometryStore)
    , m_includeLibraries(includeLibraries)
    , m_userNames(userNames)
    , m_libraryNames(libraryNames)
{
    setWindowTitle(QStringLiteral("Select"));
    SetTemplateSize(160, 140);
    m_list = PlaceControl(new QListWidget(this), IDC_LIST, { 4, 4, 152, 112 });
    m_ok = PlaceControl(new QPushButton(QStringLiteral("OK"), this), IDOK, { 4, 120, 50, 14 });
    m_ok->setDefault(true);
    m_ok->setEnabled(false);
    auto* cancel = PlaceControl(new QPushButton(QStringLiteral("Cancel"), this), IDCANCEL, { 58, 120, 50, 14 });
    static const ResizeEntry table[] = { { IDC_LIST, 2, 2, 0, 0 }, { IDOK, 0, 0, 0, 2 }, { IDCANCEL, 0, 0, 0, 2 } };
    SetResizeTable(table, int(std::size(table)));
    connect(m_ok, &QPushButton::clicked, this, &CSelectAccountDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CSelectAccountDlg::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CSelectAccountDlg::accept);
}

void CSelectAccountDlg::OnInitDialog()
{
    CBaseJockDialog::OnInitDialog();
    const QStringList users = SortedByCode(m_userNames);
    for (const QString& name : users)
        m_list->addItem(QStringLiteral("User:\t") + name);
    if (m_includeLibraries) {
        const QString prefix = QStringLiteral("{Library} ");
        // Sorting sees the full names, before the prefix is cut, so a name without the prefix is
        // ordered by its own first letter against the "{" of the others.
        for (QString name : SortedByCode(m_libraryNames)) {
            if (name.startsWith(prefix))
                name.remove(0, prefix.size());
            m_list->addItem(QStringLiteral("Library:\t") + name);
        }
    }
    if (!users.isEmpty()) {
        m_list->setCurrentRow(0);
        m_ok->setEnabled(true);
    }
}

void CSelectAccountDlg::accept()
{
    // The selected row is the choice: the current row may have had its
    // selection taken off.
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    const QListWidgetItem* item = selected.first();
    const QString line = item->text();
    // Cuts after the first tab: in "User:\tann" it stands at 5, so mid(6) gives "ann". A tab
    // inside the name would survive.
    m_account = line.mid(line.indexOf(QLatin1Char('\t')) + 1);
    // The tags already differ in their first letter, "U" or "L".
    m_isLibrary = line.startsWith(QLatin1Char('L'));
    CBaseJockDialog::accept();
}

} // namespace tw::selection
