/*
 * Offers accounts and groups in two combo boxes, with a pair of radio buttons deciding which box
 * counts. OnInitDialog fills and presets them from the copies the constructor took, and accept or
 * OnNone writes the selection and the default flag. Cancel touches neither, so the selection stays
 * empty and the flag keeps the value passed in.
 */
#include "console/selection/ui/CSelectAccountOrGroupDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace tw::selection {

CSelectAccountOrGroupDlg::CSelectAccountOrGroupDlg(QWidget* parent, const QString& label, const QString& current,
    const QStringList& accounts, const QStringList& groups, bool saveAsDefault)
    : CBaseDialog(IDD, parent, nullptr)
    , m_label(label)
    , m_current(current)
    , m_accounts(accounts)
    , m_groups(groups)
    , m_saveAsDefault(saveAsDefault)
{
    setWindowTitle(QStringLiteral("Select Account or Group"));
    SetTemplateSize(220, 130);
    auto* note = PlaceControl(new QLabel(QStringLiteral("Select an account or group (if available), then press "
                                                        "\"OK\".The file access for the selected entry is displayed "
                                                        "in the \"Access\" column."),
                                  this),
        IDC_NOTE, { 7, 4, 206, 32 });
    note->setWordWrap(true);
    m_account = PlaceControl(new QRadioButton(QStringLiteral("&Account:"), this), IDC_ACCOUNT, { 7, 42, 50, 10 });
    m_accountList = PlaceControl(new QComboBox(this), IDC_ACCOUNTS, { 60, 40, 153, 14 });
    m_group = PlaceControl(new QRadioButton(QStringLiteral("&Group:"), this), IDC_GROUP, { 7, 60, 50, 10 });
    m_groupList = PlaceControl(new QComboBox(this), IDC_GROUPS, { 60, 58, 153, 14 });
    m_default
        = PlaceControl(new QCheckBox(QStringLiteral("&Save as default for "), this), IDC_DEFAULT, { 7, 78, 206, 10 });
    auto* ok = PlaceControl(new QPushButton(QStringLiteral("OK"), this), IDOK, { 55, 110, 50, 14 });
    ok->setDefault(true);
    auto* none = PlaceControl(new QPushButton(QStringLiteral("&None"), this), IDC_NONE, { 109, 110, 50, 14 });
    auto* cancel = PlaceControl(new QPushButton(QStringLiteral("Cancel"), this), IDCANCEL, { 163, 110, 50, 14 });
    connect(ok, &QPushButton::clicked, this, &CSelectAccountOrGroupDlg::accept);
    connect(none, &QPushButton::clicked, this, &CSelectAccountOrGroupDlg::OnNone);
    connect(cancel, &QPushButton::clicked, this, &CSelectAccountOrGroupDlg::reject);
    // The activated signal fires only when the user picks an entry, so the setCurrentIndex calls
    // in OnInitDialog don't move the radio buttons.
    connect(m_accountList, &QComboBox::activated, this, [this] { m_account->setChecked(true); });
    connect(m_groupList, &QComboBox::activated, this, [this] { m_group->setChecked(true); });
}

void CSelectAccountOrGroupDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    // The label completes the text set in the constructor: with PC1 the box ends in "default for
    // 'PC1'". Running this a second time would append the label again.
    m_default->setText(m_default->text() + u'\'' + m_label + u'\'');
    m_default->setChecked(m_saveAsDefault);
    QStringList accounts = m_accounts;
    QStringList groups = m_groups;
    accounts.sort(Qt::CaseInsensitive);
    groups.sort(Qt::CaseInsensitive);
    m_accountList->addItems(accounts);
    m_groupList->addItems(groups);
    m_group->setEnabled(!groups.isEmpty());
    m_groupList->setEnabled(!groups.isEmpty());
    m_account->setChecked(true);
    if (!m_current.isEmpty()) {
        // MatchFixedString ignores case, so "ADMIN" finds "admin". Accounts are searched first, so
        // a name in both lists is preset as an account. A name in neither leaves the account
        // button checked and both boxes on their first entries.
        if (const int at = m_accountList->findText(m_current, Qt::MatchFixedString); at >= 0) {
            m_accountList->setCurrentIndex(at);
        } else if (const int inGroups = m_groupList->findText(m_current, Qt::MatchFixedString); inGroups >= 0) {
            m_groupList->setCurrentIndex(inGroups);
            // Needed besides the index, since accept looks at the radio button to choose the box.
            // The buttons exclude each other, so this also unchecks the account one.
            m_group->setChecked(true);
        }
    }
}

void CSelectAccountOrGroupDlg::accept()
{
    m_saveAsDefault = m_default->isChecked();
    // An empty account list gives an empty text here, the same answer as OnNone.
    m_result = m_group->isChecked() ? m_groupList->currentText() : m_accountList->currentText();
    CBaseDialog::accept();
}

void CSelectAccountOrGroupDlg::OnNone()
{
    m_saveAsDefault = m_default->isChecked();
    m_result.clear();
    // Calls the base class directly, because this class's own accept would fill m_result again
    // from the combo boxes.
    CBaseDialog::accept();
}

} // namespace tw::selection
