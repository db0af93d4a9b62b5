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
// Control object names: "address", "port", "context", "failed", "message",
// "cancel". UI thread only.

#include "console/connections/AuthSvrReconnector.h"

#include <QDateTime>
#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace tw::connections {

class CAuthSvrClient;

class CAuthSvrReconnectDlg final : public QDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 907;
    using Clock = std::function<QDateTime()>;

    // `client` must outlive the dialog; `error` is the text of the failed exchange.
    CAuthSvrReconnectDlg(CAuthSvrClient& client, const QString& error, QWidget* parent = nullptr,
        ReconnectTiming timing = {}, const Clock& clock = &QDateTime::currentDateTime);

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnMessage(const QString& message);
    void OnFinished(bool connected);

    CAuthSvrReconnector m_reconnector;
    QString m_error;
    QLabel* m_message;
    QPushButton* m_cancel;
    bool m_started = false;
};

} // namespace tw::connections
