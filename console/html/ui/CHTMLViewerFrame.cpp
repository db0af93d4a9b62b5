#include "console/html/ui/CHTMLViewerFrame.h"

#include "console/html/ui/CHTMLDoc.h"
#include "console/html/ui/CHTMLViewerView.h"

#include "console/frame/WindowRegistry.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace tw::html {

CHTMLViewerFrame::CHTMLViewerFrame(settings::CPrefs& prefs, KorLinkServices links, QWidget* parent)
    : QWidget(parent)
    , m_document(new CHTMLDoc(this))
    , m_view(new CHTMLViewerView(*m_document, prefs, std::move(links), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(m_document, &CHTMLDoc::titleChanged, this, &QWidget::setWindowTitle);
}

Result<CHTMLViewerFrame*> CHTMLViewerFrame::Create(
    QMdiArea& area, shell::WindowRegistry& windows, settings::CPrefs& prefs, KorLinkServices links, WelcomePage page)
{
    auto* frame = new CHTMLViewerFrame(prefs, std::move(links));
    QMdiSubWindow* sub = area.addSubWindow(frame,
        Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
            | Qt::WindowCloseButtonHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setFixedSize(kWidth, kHeight);
    const auto added = windows.Add(frame, shell::WindowKind::HtmlViewer);
    if (!added) {
        delete sub;
        return added.status();
    }
    frame->View().OnInitialUpdate(page);
    sub->show();
    return frame;
}

void CHTMLViewerFrame::closeEvent(QCloseEvent* event)
{
    m_view->StoreCheckBox();
    event->accept();
}

} // namespace tw::html
