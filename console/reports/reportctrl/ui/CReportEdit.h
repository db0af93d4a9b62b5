#pragma once
// CReportEdit: the in-place editor of a report control's cell, a line
// edit over the cell's text part with, when asked and when the cell is
// wider than its height + 10, a "..." browse button right of it. Tab,
// Enter and Escape close it (the key is the closing key, Enter when the
// focus just leaves); it tells its control once (OnEditorEnd) and goes.
// The browse button asks the control's owner (RVN_BUTTONCLICK); an answer
// of 1 puts the owner's text in. UI thread only.

#include "console/reports/reportctrl/ui/ReportEditorClosing.h"

#include <QLineEdit>

class QToolButton;

namespace tw::reports {

class CReportCtrl;

class CReportEdit final : public QLineEdit {
    Q_OBJECT

public:
    CReportEdit(CReportCtrl* owner, int item, int column, bool browse, const QRect& rect, QWidget* parent);
    ~CReportEdit() override;

    // How editing started: 1 (a click) and 13 put the caret after the
    // text, 8 takes its last character, 9, 32 and 33 .. 40 select it all,
    // any other character replaces it.
    void SetInitialKey(int key);
    bool HasBrowseButton() const { return m_button != nullptr; }
    QToolButton* BrowseButton() const { return m_button; }
    int ClosingKey() const { return m_closing.Key(); }
    // Goes without telling the control (it asked).
    void Close();

protected:
    bool event(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Browse();

    ReportEditorClosing m_closing;
    QToolButton* m_button = nullptr;
};

} // namespace tw::reports
