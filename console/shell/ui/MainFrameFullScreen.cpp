// The main frame's full-screen mode: the frame grows beyond the screen so
// that its MDI client covers it, until the "Full Screen" window's button
// moves it back.

#include "console/shell/ui/CMainFrame.h"

#include "console/shell/ChildPlacement.h"
#include "console/shell/ui/CFullScreenDlg.h"
#include "console/ui/CMyXTPTabClientWnd.h"

#include <QGuiApplication>
#include <QScreen>

namespace tw::shell {

void CMainFrame::connectFullScreen()
{
    m_commands.OnCommand(ID_FULL_SCREEN, this, &CMainFrame::OnFullScreen);
    m_messages.On(RegisteredMessage::FullScreen, &CMainFrame::OnRegFullScreen);
}

CFullScreenDlg* CMainFrame::FullScreenWindow() const
{
    return qobject_cast<CFullScreenDlg*>(m_fullScreenWindow.data());
}

bool CMainFrame::IsFullScreen() const
{
    return m_fullScreenWindow != nullptr && m_fullScreenWindow->isVisible();
}

void CMainFrame::OnFullScreen()
{
    const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect frame = geometry();
    const QRect client(m_wndMDIClient->mapToGlobal(QPoint(0, 0)), m_wndMDIClient->size());
    m_fullScreenRect = frame;
    // A maximised frame keeps its place; it is moved as a normal window.
    if (isMaximized() || isMinimized())
        showNormal();
    setGeometry(FullScreenRect(frame, client, screen->size()));
    if (m_fullScreenWindow == nullptr)
        m_fullScreenWindow = new CFullScreenDlg(this);
    m_fullScreenWindow->showNormal();
    m_fullScreenWindow->raise();
    m_fullScreenWindow->activateWindow();
}

void CMainFrame::restoreFromFullScreen()
{
    if (IsFullScreen())
        setGeometry(m_fullScreenRect);
}

qint64 CMainFrame::OnRegFullScreen(qint64, qint64)
{
    restoreFromFullScreen();
    return 0;
}

} // namespace tw::shell
