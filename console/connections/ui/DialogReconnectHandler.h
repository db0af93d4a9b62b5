#pragma once
// CDialogReconnectHandler: the reconnect of runs with a user: the
// "Authorization Server" dialog (CAuthSvrReconnectDlg), modal over the main
// window.

#include "console/connections/AuthSvrReconnectHandler.h"
#include "console/connections/AuthSvrReconnector.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace tw::connections {

class CDialogReconnectHandler final : public AuthSvrReconnectHandler {
public:
    explicit CDialogReconnectHandler(QWidget* mainWindow, ReconnectTiming timing = {});

    bool Reconnect(CAuthSvrClient& client, const QString& error) override;

private:
    QPointer<QWidget> m_mainWindow;
    ReconnectTiming m_timing;
};

// The reconnect of this run, for CAuthSvrClient::SetReconnectHandler once
// the main window exists: the dialog over `mainWindow`, or the headless retry
// loop for unattended runs (service host, "-auto=") and where there is no
// widget application or no main window.
std::unique_ptr<AuthSvrReconnectHandler> MakeAuthSvrReconnectHandler(QWidget* mainWindow, bool unattended);

} // namespace tw::connections
