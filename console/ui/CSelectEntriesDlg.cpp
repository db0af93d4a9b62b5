/*
 * Asks whether an action covers all entries or only the selected ones. The scope member carries
 * the answer both ways: the constructor derives it from hasSelection, OnInitDialog turns it into a
 * checked radio button, and accept reads the buttons back into it. Cancel leaves it at its
 * starting value.
 */
#include "console/ui/CSelectEntriesDlg.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace tw::ui {

CSelectEntriesDlg::CSelectEntriesDlg(
    QWidget* parent, SettingsStore* localStore, bool hasSelection, const QString& title)
    : CBaseDialog(IDD, parent, localStore)
    , m_nScope(hasSelection ? SelectedEntries : AllEntries)
    , m_bHasSelection(hasSelection)
    , m_strTitle(title)
{
    SetResizable(false);
    SetTemplateSize(122, 85);
    PlaceControl(new QGroupBox(QStringLiteral("Entries"), this), -1, { 7, 7, 108, 48 });
    m_all = PlaceControl(new QRadioButton(QStringLiteral("&All entries"), this), IDC_ALL, { 16, 20, 90, 10 });
    m_selected
        = PlaceControl(new QRadioButton(QStringLiteral("&Selected entries"), this), IDC_SELECTED, { 16, 36, 90, 10 });
    auto* ok = PlaceControl(new QPushButton(QStringLiteral("OK"), this), IDOK, { 7, 64, 50, 14 });
    auto* cancel = PlaceControl(new QPushButton(QStringLiteral("Cancel"), this), IDCANCEL, { 65, 64, 50, 14 });
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CSelectEntriesDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CSelectEntriesDlg::reject);
}

void CSelectEntriesDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    (m_nScope == SelectedEntries ? m_selected : m_all)->setChecked(true);
    // Without a selection the scope starts as AllEntries, so the button disabled here is not the
    // one just checked.
    m_selected->setEnabled(m_bHasSelection);
    setWindowTitle(m_strTitle);
}

void CSelectEntriesDlg::accept()
{
    // Read before the base class ends the dialog, so GetScope is current once it closes.
    m_nScope = m_selected->isChecked() ? SelectedEntries : AllEntries;
    CBaseDialog::accept();
}

} // namespace tw::ui
