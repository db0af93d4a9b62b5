// The main frame's "&About..." command.

#include "console/shell/ui/CMainFrame.h"

#include "console/app/ConsoleServices.h"
#include "console/core/VersionInfo.h"
#include "console/shell/ui/CAboutDlg.h"

namespace tw::shell {

void CMainFrame::connectAboutCommand()
{
    m_commands.OnCommand(ID_APP_ABOUT, this, &CMainFrame::OnAbout);
}

void CMainFrame::OnAbout()
{
    const CVersionInfo version;
    // The callback hands a chosen document back to the frame. Capturing `this` holds because the
    // dialog is local to this call and the frame is its parent.
    CAboutDlg dialog(this,
        { version, m_services.resellerConfig(), m_services.programFolders().GetProgramFolder(), false,
            [this](const QString& path) { OpenDocumentationFile(path); } });
    dialog.DoModal();
}

} // namespace tw::shell
