#pragma once
// CChangePasswordDlg: the "Change Password" dialog (template 556), in which
// the logged-on user changes the own password. OK runs ChangeOwnPassword:
// a failure shows its error box and leaves the dialog open with the texts
// as entered; success shows "Password successfully changed." and closes
// with Accepted, the account written back to the server. The three fields
// echo as password fields. Controls by id: 1066 old password, 1067 new
// password, 1068 confirmation, 1 (IDOK), 2 (IDCANCEL). UI thread only.

#include "console/ui/CBaseDialog.h"

class QLineEdit;

namespace tw {
class MessageBoxPresenter;
}
namespace tw::connections {
class CAuthSvrClient;
}
namespace tw::definitions {
class CDefinitionServices;
}

namespace tw::access {

class CChangePasswordDlg final : public ui::CBaseDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 556;
    static constexpr int IDC_OLD_PASSWORD = 1066;
    static constexpr int IDC_NEW_PASSWORD = 1067;
    static constexpr int IDC_CONFIRMATION = 1068;

    // The services, the client and the presenter must outlive the dialog;
    // `user` is the session's user name.
    CChangePasswordDlg(QWidget* parent, definitions::CDefinitionServices& services, connections::CAuthSvrClient& client,
        const QString& user, MessageBoxPresenter& messageBoxes);

    void accept() override;

private:
    QLineEdit* AddPassword(int id, const QString& label);

    definitions::CDefinitionServices& m_services;
    connections::CAuthSvrClient& m_client;
    QString m_user;
    MessageBoxPresenter& m_messageBoxes;
};

} // namespace tw::access
