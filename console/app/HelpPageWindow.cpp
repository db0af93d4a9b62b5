/*
 * Shows help HTML in a parentless browser window that deletes itself when closed.
 */
#include "console/app/HelpPageWindow.h"

#include <QTextBrowser>

namespace tw {

HelpPageWindow::~HelpPageWindow()
{
    delete m_window;
}

void HelpPageWindow::ShowHelpPage(const QString& title, const QString& html)
{
    // Also null after a close, since the QPointer clears itself; the next page then gets a new
    // window.
    if (m_window.isNull()) {
        m_window = new QTextBrowser;
        m_window->setObjectName(QStringLiteral("HelpPage"));
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        m_window->resize(480, 240);
    }
    m_window->setWindowTitle(title);
    m_window->setHtml(html);
    m_window->show();
    m_window->raise();
}

} // namespace tw
