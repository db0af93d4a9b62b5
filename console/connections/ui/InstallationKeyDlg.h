#pragma once
// CInstallationKeyDlg: the "Installation Key" dialog (template 950). The user
// names an authorization server, its port and an installation key; OK asks
// that server for its domain key and stores it (DomainKeyInstall.h).
//
// Server and port start as those of the console's own connection (port
// "7250" when it has none). OK trims the three fields; an empty server gives
// "You must specify an Authorization Server.", else an empty port "You must
// specify a port.". A success shows the message in an information box "Key
// Installed" and closes with Accepted; every failure shows its text in an
// error box "Key Not Installed" and leaves the dialog open.
// Controls by id: 1811 server, 1043 port (digits only), 1812 key, 1074 the
// banner, 1 (IDOK), 2 (IDCANCEL). UI thread only.

#include "console/ui/CBaseJockDialog.h"

class QLineEdit;

namespace tw {
class MessageBoxPresenter;
}
namespace tw::security {
class CSecurityKeyStore;
}

namespace tw::connections {

class CAuthSvrClient;

class CInstallationKeyDlg final : public ui::CBaseJockDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 950;
    static constexpr int IDC_BANNER = 1074;
    static constexpr int IDC_SERVER = 1811;
    static constexpr int IDC_PORT = 1043;
    static constexpr int IDC_KEY = 1812;

    // The client (the console's connection, whose address and port are the
    // defaults), the key store and the presenter must outlive the dialog.
    CInstallationKeyDlg(QWidget* parent, const CAuthSvrClient& client, const security::CSecurityKeyStore& keys,
        MessageBoxPresenter& messageBoxes);

    void accept() override;

private:
    QLineEdit* AddField(int id, const QString& label, const QString& hint = {});

    const CAuthSvrClient& m_client;
    const security::CSecurityKeyStore& m_keys;
    MessageBoxPresenter& m_messageBoxes;
};

} // namespace tw::connections
