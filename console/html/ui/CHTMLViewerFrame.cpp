/*
 * Joins a document and a view in one window. Titles travel from the view to the document, whose
 * titleChanged signal sets the window title.
 */
#include "console/html/ui/CHTMLViewerFrame.h"

#include "console/html/ui/CHTMLDoc.h"
#include "console/html/ui/CHTMLViewerView.h"

#include <QMdiArea>
#include <QVBoxLayout>

namespace tw::html {

// The view takes a reference to the document, so m_document must be declared, and thus
// initialised, before m_view.
CHTMLViewerFrame::CHTMLViewerFrame(settings::CPrefs& prefs, KorLinkServices links, WelcomePage page)
    : m_document(new CHTMLDoc(this))
    , m_view(new CHTMLViewerView(*m_document, prefs, std::move(links), this))
    , m_page(page)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(m_document, &CHTMLDoc::titleChanged, this, &QWidget::setWindowTitle);
}

CHTMLViewerFrame::SubWindowStyle CHTMLViewerFrame::Style() const
{
    SubWindowStyle style;
    style.flags = Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
        | Qt::WindowCloseButtonHint;
    style.fixedSize = QSize(kWidth, kHeight);
    return style;
}

void CHTMLViewerFrame::OnInitialUpdate()
{
    m_view->OnInitialUpdate(m_page);
}

bool CHTMLViewerFrame::OnClosing()
{
    // Closing involves no navigation, so the check box would otherwise go unsaved.
    m_view->StoreCheckBox();
    return true;
}

} // namespace tw::html
