#pragma once
// CAuthSvrListDlg: the "Authorization Server" dialog (template 429) that
// picks the server's address and port from the remembered lists "Logon
// Address List" and "Logon Port List" of the settings store. The current
// values stand first in each list, later duplicates (exact comparison) are
// dropped; OK puts the chosen values first and stores both lists, which have
// no length limit. Controls by id: 1288 address, 1041 port (drop-down
// combo boxes, unsorted), 1229 the port's explanation, 1 OK, 2 Cancel; OK
// is enabled once either box is edited. UI thread only.

#include "console/ui/CBaseDialog.h"

#include <QStringList>

class QComboBox;
class QPushButton;

namespace tw::settings {
class CSettingsStore;
}

namespace tw::access {

class CAuthSvrListDlg : public ui::CBaseDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 429;
    enum ControlId : int { IDC_PORT = 1041, IDC_PORT_TEXT = 1229, IDC_ADDRESS = 1288 };
    static constexpr const char* kAddressList = "Logon Address List";
    static constexpr const char* kPortList = "Logon Port List";

    // `settings` must outlive the dialog.
    CAuthSvrListDlg(QWidget* parent, settings::CSettingsStore& settings, const QString& address, const QString& port);

    int DoModal() { return exec(); }
    const QString& GetAddress() const { return m_address; }
    const QString& GetPort() const { return m_port; }

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    settings::CSettingsStore& m_settings;
    QString m_address;
    QString m_port;
    QStringList m_addresses;
    QStringList m_ports;
    QComboBox* m_addressBox = nullptr;
    QComboBox* m_portBox = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace tw::access
