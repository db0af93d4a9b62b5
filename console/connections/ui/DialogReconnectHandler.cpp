/*
 * Runs the reconnect dialog modally and turns its result into a bool, and chooses between that
 * handler and the headless one.
 */
#include "console/connections/ui/DialogReconnectHandler.h"

#include "console/connections/HeadlessReconnectHandler.h"
#include "console/connections/ui/AuthSvrReconnectDlg.h"

#include <QApplication>

namespace tw::connections {

CDialogReconnectHandler::CDialogReconnectHandler(QWidget* mainWindow, ReconnectTiming timing)
    : m_mainWindow(mainWindow)
    , m_timing(timing)
{
}

bool CDialogReconnectHandler::Reconnect(CAuthSvrClient& client, const QString& error)
{
    // A new dialog for each call gives each lost link its own retry cycle; exec blocks until that
    // cycle ends.
    CAuthSvrReconnectDlg dialog(client, error, m_mainWindow, m_timing);
    return dialog.exec() == QDialog::Accepted;
}

std::unique_ptr<AuthSvrReconnectHandler> MakeAuthSvrReconnectHandler(QWidget* mainWindow, bool unattended)
{
    // The cast gives null for a plain QCoreApplication and for no application at all.
    const bool widgets = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (unattended || !widgets || !mainWindow)
        return std::make_unique<CHeadlessReconnectHandler>();
    return std::make_unique<CDialogReconnectHandler>(mainWindow);
}

} // namespace tw::connections
