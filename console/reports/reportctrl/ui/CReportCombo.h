#pragma once
// CReportCombo: a combo box an owner may make as a report control's
// in-place editor in answer to RVN_BEGINEDIT (the control never makes
// one itself). It closes as CReportEdit does: Tab, Enter or Escape, or the
// focus leaving for anything but its own list, tells the control once
// (OnEditorEnd) with the closing key and the current text. UI thread only.

#include "console/reports/reportctrl/ui/ReportEditorClosing.h"

#include <QComboBox>

namespace tw::reports {

class CReportCtrl;

class CReportCombo final : public QComboBox {
    Q_OBJECT

public:
    CReportCombo(CReportCtrl* owner, int item, int column, QWidget* parent);
    ~CReportCombo() override;

    // In an editable combo every key but 1 (a click) and 13 starts the text.
    void SetInitialKey(int key);
    int ClosingKey() const { return m_closing.Key(); }

protected:
    bool event(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    ReportEditorClosing m_closing;
};

} // namespace tw::reports
