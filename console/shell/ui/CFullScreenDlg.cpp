/*
 * Holds a single button whose click, like Enter, ends in accept; that tells the main window first
 * and closes the dialog second.
 */
#include "console/shell/ui/CFullScreenDlg.h"

#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"

#include <QCoreApplication>
#include <QPushButton>

namespace tw::shell {

CFullScreenDlg::CFullScreenDlg(QWidget* mainWindow)
    : CBaseDialog(IDD, mainWindow, nullptr)
    , m_mainWindow(mainWindow)
{
    setWindowTitle(QStringLiteral("Full Screen"));
    // CustomizeWindowHint switches the default caption parts off, so only the title is asked for
    // and no close button.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    DisableGeometrySave();
    DisableGeometryRestore();
    SetResizable(false);
    // Ten units wider than the template's 62, so the button's text fits in
    // the console's font.
    SetTemplateSize(72, 14);
    auto* close = PlaceControl(new QPushButton(QStringLiteral("&Close Full Screen"), this), IDOK, { 0, 0, 72, 14 });
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &CFullScreenDlg::accept);
}

void CFullScreenDlg::accept()
{
    // Sent, not posted: the main window has handled the message before the dialog closes, and the
    // event can live on the stack.
    RegisteredMessageEvent back(MessageRegistry::type(RegisteredMessage::FullScreen), 0, 0);
    QCoreApplication::sendEvent(m_mainWindow, &back);
    CBaseDialog::accept();
}

} // namespace tw::shell
