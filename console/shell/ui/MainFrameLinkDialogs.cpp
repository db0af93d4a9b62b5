/*
 * Hands both requests of the console's links straight to the frame, with path and title unchanged
 * and nothing checked here.
 */
#include "console/shell/ui/MainFrameLinkDialogs.h"

#include "console/shell/ui/CMainFrame.h"

namespace tw::shell {

void MainFrameLinkDialogs::OpenDocumentationFile(const QString& path)
{
    m_frame.OpenDocumentationFile(path);
}

void MainFrameLinkDialogs::ShowHelpPage(const QString& title, const QString& path)
{
    m_frame.ShowHelpViewer(title, path);
}

} // namespace tw::shell
