/*
 * Puts a ready-made chart view into a document window and leaves commands and the loading of
 * points to that view.
 */
#include "console/charts/ui/CChartFrame.h"

#include "console/charts/ui/CChartDocument.h"
#include "console/charts/ui/CChartView.h"

#include <QVBoxLayout>

namespace tw::charts {

CChartFrame::CChartFrame(std::unique_ptr<CChartView> view, const QString& caption)
    : m_document(new CChartDocument(this))
    , m_view(view.release())
{
    // The unique_ptr has let go of the view, so this parent link is what deletes it with the
    // frame.
    m_view->setParent(this);
    m_document->SetPathName(m_view->m_strChartFile);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setWindowTitle(caption);
}

ui::CommandMap& CChartFrame::Commands()
{
    return m_view->Commands();
}

QString CChartFrame::TabTitle() const
{
    QString title = windowTitle();
    title.remove(QStringLiteral(" *"));
    return title;
}

void CChartFrame::OnInitialUpdate()
{
    m_view->OnInitialUpdate();
}

} // namespace tw::charts
