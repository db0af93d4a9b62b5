#pragma once
// CAuthSvrReconnectDlg: the "Authorization Server" dialog that the client
// opens when its link breaks after the main window exists. It shows where
// the client was connected (address, port, registered user / computer), when
// the link was lost ("%d-%b-%Y %H:%M:%S", English month), and the progress of
// the retry cycle of CAuthSvrReconnector, which starts when the dialog is
// first shown. It ends with Accepted once the link is back and secured, with
// Rejected when the user closes the console with "Close QUENRA Korvane" (or
// Escape), which is possible only between attempts. All texts are plain text.
//
// Controls by id (CBaseDialog::GetDlgItem): 1042 address, 1043 port, 1785
// context, 1784 failed, 1119 message, 2 (IDCANCEL) the Cancel button. UI
// thread only.

#include "console/connections/AuthSvrReconnector.h"
#include "console/ui/CBaseDialog.h"

#include <QDateTime>

#include <functional>

class QLabel;
class QPushButton;

namespace tw::connections {

class CAuthSvrClient;

class CAuthSvrReconnectDlg final : public ui::CBaseDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 907;
    static constexpr int IDC_ADDRESS = 1042;
    static constexpr int IDC_PORT = 1043;
    static constexpr int IDC_CONTEXT = 1785;
    static constexpr int IDC_FAILED = 1784;
    static constexpr int IDC_MESSAGE = 1119;
    using Clock = std::function<QDateTime()>;

    // `client` must outlive the dialog; `error` is the text of the failed exchange.
    CAuthSvrReconnectDlg(CAuthSvrClient& client, const QString& error, QWidget* parent = nullptr,
        ReconnectTiming timing = {}, const Clock& clock = &QDateTime::currentDateTime);

    void reject() override;

protected:
    // Starts the retry cycle.
    void OnInitDialog() override;

private:
    void OnMessage(const QString& message);
    void OnFinished(bool connected);

    CAuthSvrReconnector m_reconnector;
    QString m_error;
    QLabel* m_message;
    QPushButton* m_cancel;
};

} // namespace tw::connections
