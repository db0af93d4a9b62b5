#pragma once
// CReportView: a document view whose whole client area is one report
// control. The control is made at the first initial update, over the
// client area, and keeps covering it as the view is sized; focus given to
// the view goes to the control. Views built on it (the alarm report view)
// call OnInitialUpdate first and then set the control up. UI thread only.

#include "console/reports/reportctrl/ui/CReportCtrl.h"

#include <QWidget>

namespace tw::reports {

class CReportView : public QWidget {
    Q_OBJECT

public:
    explicit CReportView(QWidget* parent = nullptr);
    ~CReportView() override;

    virtual void OnInitialUpdate();
    bool IsCreated() const { return m_created; }
    CReportCtrl& GetReportCtrl() { return m_wndReportCtrl; }
    const CReportCtrl& GetReportCtrl() const { return m_wndReportCtrl; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    bool m_created = false;
    CReportCtrl m_wndReportCtrl;
};

} // namespace tw::reports
