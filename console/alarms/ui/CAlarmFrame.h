#pragma once
// CAlarmFrame: the alarm report window, the one document window of the
// alarms: its "Standard" toolbar (474: Basic, Brief, Full, Cancel, Cancel
// All, Banner, Status Bar, Autofit, Options; tooltips from the command
// texts) above the report view, and the floating "Field Chooser" (32834)
// with the list of the hidden columns (1630), hidden until its command
// shows it. The window's caption is the view's ("Alarms  (n)"), and so is
// its tab text. Closing only hides the window: it stays, with its list, and
// shows the same list when opened again. "RegisteredMessage::OptPosn" puts
// it at the top left of the MDI area at 80 % of its width and 70 % of its
// height. UI thread only.

#include "console/alarms/ui/CAlarmDocument.h"
#include "console/alarms/ui/CAlarmReportView.h"
#include "console/frame/CDocumentFrame.h"

class QToolBar;

namespace tw::reports {
class CReportColumnList;
}
namespace tw::shell {
class CCommandTexts;
}

namespace tw::alarms {

class CAlarmFrame final : public shell::CDocumentFrame {
public:
    static constexpr int IDR_TOOLBAR = 474;
    static constexpr int ID_COLUMN_CHOOSER = 32834;
    static constexpr int IDC_COLUMN_LIST = 1630;

    // `context` and `texts` must outlive the window.
    CAlarmFrame(const AlarmReportContext& context, const shell::CCommandTexts& texts);
    ~CAlarmFrame() override;

    CAlarmReportView& View() const { return *m_view; }
    QToolBar& ToolBar() const { return *m_toolBar; }
    QWidget& ColumnChooser() const { return *m_chooser; }
    ui::CommandMap& Commands() override { return m_view->Commands(); }

protected:
    SubWindowStyle Style() const override;
    void OnInitialUpdate() override;
    // Hides the window; it never closes.
    bool OnClosing() override;

private:
    qint64 OnOptPosn(qint64 wParam, qint64 lParam);
    qint64 OnPaintCaption(qint64, qint64) { return 0; }

    AlarmReportHost& m_host;
    CAlarmDocument m_document;
    QToolBar* m_toolBar;
    CAlarmReportView* m_view;
    QWidget* m_chooser;
    reports::CReportColumnList* m_columnList;
};

} // namespace tw::alarms
