/*
 * Builds a form of three fields and, on OK, checks server and port before handing the values to
 * InstallDomainKey. The fields are looked up again by control id instead of being kept as members.
 * One message string carries the text of either a local check or the installer, and one flag picks
 * the box that shows it.
 */
#include "console/connections/ui/InstallationKeyDlg.h"

#include "console/connections/AuthSvrClient.h"
#include "console/connections/DomainKeyInstall.h"

#include "console/core/MessageBoxPresenter.h"
#include "console/ui/BusyState.h"
#include "console/ui/OkCancelButtons.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tw::connections {

CInstallationKeyDlg::CInstallationKeyDlg(QWidget* parent, const CAuthSvrClient& client,
    const security::CSecurityKeyStore& keys, MessageBoxPresenter& messageBoxes)
    : CBaseJockDialog(IDD, parent, nullptr)
    , m_client(client)
    , m_keys(keys)
    , m_messageBoxes(messageBoxes)
{
    setWindowTitle(QStringLiteral("Installation Key"));
    HideSizeGrip();
    auto* form = new QFormLayout(this);

    auto* banner = new QLabel(QStringLiteral("Enter the details of the installation key to be used"), this);
    SetControlId(banner, IDC_BANNER);
    banner->setTextFormat(Qt::PlainText);
    auto* bannerRow = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(LargeApplicationIcon());
    bannerRow->addWidget(icon);
    bannerRow->addWidget(banner, 1);
    form->addRow(bannerRow);

    QString port = client.GetPort().trimmed();
    // Trimming comes first, so a port of blanks alone also gets the default.
    if (port.isEmpty())
        port = QString::fromLatin1(kDefaultAuthSvrPort);
    AddField(IDC_SERVER, QStringLiteral("Authorization server:"), QStringLiteral("(IP address or name)"))
        ->setText(client.GetAddress());
    QLineEdit* portEdit = AddField(IDC_PORT, QStringLiteral("Port number:"));
    // The validator treats an empty field as unfinished input, not as an error, so accept tests
    // for it separately.
    portEdit->setValidator(new QIntValidator(0, 65535, portEdit));
    portEdit->setText(port);
    AddField(IDC_KEY, QStringLiteral("Installation key:"));

    form->addRow(ui::AddOkCancelButtons(this));
}

// Needs the form layout to be in place already, since it casts layout() without a check; the
// constructor creates it before the first field.
QLineEdit* CInstallationKeyDlg::AddField(int id, const QString& label, const QString& hint)
{
    auto* edit = new QLineEdit(this);
    SetControlId(edit, id);
    auto* form = static_cast<QFormLayout*>(layout());
    // Given a plain widget, addRow makes the label and sets its buddy itself.
    if (hint.isEmpty()) {
        form->addRow(label, edit);
        return edit;
    }
    auto* row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(new QLabel(hint, this));
    // A row of a layout takes no buddy: the label is given the field.
    auto* caption = new QLabel(label, this);
    caption->setBuddy(edit);
    form->addRow(caption, row);
    return edit;
}

void CInstallationKeyDlg::accept()
{
    // The cast is unchecked, so an id passed here must be one that AddField gave to a line edit.
    const auto field = [this](int id) { return static_cast<QLineEdit*>(GetDlgItem(id))->text().trimmed(); };
    const QString server = field(IDC_SERVER);
    const QString port = field(IDC_PORT);
    QString message;
    bool installed = false;
    if (server.isEmpty()) {
        message = QStringLiteral("You must specify an Authorization Server.");
    } else if (port.isEmpty()) {
        message = QStringLiteral("You must specify a port.");
    } else {
        // The busy object ends with this block, before either message box opens.
        const ui::CBusyCursor busy;
        // An empty key is not refused here; it goes to InstallDomainKey like any other.
        installed = InstallDomainKey(m_client, m_keys, server, port, field(IDC_KEY), message);
    }
    if (!installed) {
        m_messageBoxes.showError(QStringLiteral("Key Not Installed"), message);
        return;
    }
    m_messageBoxes.showInformation(QStringLiteral("Key Installed"), message);
    CBaseJockDialog::accept();
}

} // namespace tw::connections
