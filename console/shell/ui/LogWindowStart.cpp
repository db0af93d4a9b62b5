#include "console/shell/ui/LogWindowStart.h"

#include "console/core/DiagnosticLog.h"
#include "console/guiservices/CLogfileFrame.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/shell/ui/CMainFrame.h"

#include <QCoreApplication>

namespace tw::shell {

void StartLogWindow(CMainFrame& frame, CDiagnosticLog& log)
{
    ui::CLogfileFrame* window = frame.OpenLogWindow();
    // Without a view to receive them, entries posted from now on would be
    // lost: they keep going to the start-up log and its queue instead.
    if (window == nullptr)
        return;
    if (QWidget* child = window->parentWidget())
        child->hide();
    ui::CLogfileView& view = window->View();
    log.SetLogEntryReceiver(&view);
    log.SetLogWindowReady(true);
    RegisteredMessageEvent clientInfo(MessageRegistry::type(RegisteredMessage::LogClientInfo), 0, 0);
    QCoreApplication::sendEvent(&view, &clientInfo);
    log.FlushQueuedLogEntries();
}

} // namespace tw::shell
