/*
 * Fills a view with one report control and passes size and focus on to it. Until OnInitialUpdate
 * has created the control, both events stop at the view.
 */
#include "console/reports/reportctrl/ui/CReportView.h"

#include <QFocusEvent>

namespace tw::reports {

CReportView::CReportView(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    m_wndReportCtrl.hide();
}

CReportView::~CReportView() = default;

void CReportView::OnInitialUpdate()
{
    if (m_created)
        return;
    // Keeps the result of Create, so a failed creation is tried again at the next call.
    m_created = m_wndReportCtrl.Create(0, rect(), this, 0);
}

void CReportView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_created)
        m_wndReportCtrl.setGeometry(rect());
}

void CReportView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (m_created)
        m_wndReportCtrl.setFocus(event->reason());
}

} // namespace tw::reports
