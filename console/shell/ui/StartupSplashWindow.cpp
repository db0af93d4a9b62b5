/*
 * Shows a splash window that can go away before its owner: closing deletes it, the QPointer then
 * turns null, and later progress, text and close requests do nothing.
 */
#include "console/shell/ui/StartupSplashWindow.h"

#include "console/shell/ui/CSplashWnd.h"

namespace tw::shell {

StartupSplashWindow::StartupSplashWindow(QWidget* owner, int steps, const QString& pictureFolder)
    : m_window(new CSplashWnd(owner, steps, pictureFolder))
{
    m_window->setAttribute(Qt::WA_DeleteOnClose);
    m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
}

StartupSplashWindow::~StartupSplashWindow()
{
    if (m_window)
        m_window->close();
}

void StartupSplashWindow::SetProgress(int position)
{
    if (m_window)
        m_window->SetPos(position);
}

void StartupSplashWindow::SetText(const QString& text)
{
    if (m_window)
        m_window->SetText(text);
}

// Null once the window is deleted, so callers must check it.
QWidget* StartupSplashWindow::Window() const
{
    return m_window.data();
}

} // namespace tw::shell
