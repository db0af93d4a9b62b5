// The main frame's window list, command 121 ("&Windows\tF11").

#include "console/shell/ui/CMainFrame.h"

#include "console/shell/ui/CWindowListDlg.h"

namespace tw::shell {

void CMainFrame::connectWindowListCommand()
{
    m_commands.OnCommand(WindowRegistry::kWindowListCommand, this, &CMainFrame::OnWindowList);
}

void CMainFrame::OnWindowList()
{
    CWindowListDlg dialog(this, m_windows, *m_wndMDIClient);
    dialog.DoModal();
}

} // namespace tw::shell
