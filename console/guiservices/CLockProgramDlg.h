#pragma once
// CLockProgramDlg: the "Lock Program" dialog (template 282), which covers the
// console while its user is away. Only the logged-on user's password, checked
// by the authorization server (CAuthSvrClient::ValidateUser), releases it:
// exec() returns Accepted once a password was accepted, and there is no
// other way out (Escape and the close box do nothing; tries are unlimited).
//
// The password box starts with twelve characters made from the time
// ("%08X%04X": seconds since 1970 and milliseconds), never the password. A
// refused password shows "Error validating password.\n \n<reason>" in an
// error box "Error" and the dialog waits for the next try. "&Show" shows the
// main window maximised, "&Hide" minimises it and keeps the dialog shown.
// Controls by id: 1040 password, 1 (IDOK) "Continue", 1595 "&Show", 1661
// "&Hide". UI thread only.

#include "console/ui/CBaseDialog.h"

class QLineEdit;

namespace tw {
class Clock;
class MessageBoxPresenter;
}
namespace tw::connections {
class CAuthSvrClient;
}

namespace tw {

class CLockProgramDlg final : public ui::CBaseDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 282;
    static constexpr int IDC_PASSWORD = 1040;
    static constexpr int IDC_SHOW = 1595;
    static constexpr int IDC_HIDE = 1661;

    // `mainWindow` owns the dialog (it may be null in tests); the client,
    // the clock and the presenter must outlive the dialog. `userName` is the
    // logged-on user's name.
    CLockProgramDlg(QWidget* mainWindow, connections::CAuthSvrClient& client, const QString& userName,
        const Clock& clock, MessageBoxPresenter& messageBoxes);

    void accept() override;
    // Does nothing: the dialog is left only with the password.
    void reject() override;

protected:
    void OnInitDialog() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OnShowMainWindow();
    void OnHideMainWindow();

    connections::CAuthSvrClient& m_client;
    QString m_userName;
    MessageBoxPresenter& m_messageBoxes;
    QLineEdit* m_password;
};

} // namespace tw
