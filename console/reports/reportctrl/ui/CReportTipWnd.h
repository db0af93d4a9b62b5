#pragma once
// CReportTipWnd: the tip of a report control that shows a cell's text in
// full where the cell cuts it: a frameless top-most window over the cell,
// as high as the cell and as wide as the text, in the classic tip colours.
// It takes no input: the control hides it when the pointer leaves the cell
// and on every click, key, scroll and change. Owned by its control.

#include <QFont>
#include <QRect>
#include <QWidget>

namespace tw::reports {

class CReportCtrl;

class CReportTipWnd final : public QWidget {
    Q_OBJECT

public:
    explicit CReportTipWnd(CReportCtrl* owner);
    ~CReportTipWnd() override;

    // False when the cell (screen coordinates) is empty, the tip is shown
    // already or no window of the application has the focus; shows the tip
    // only when the text does not fit the cell.
    bool Show(const QRect& cell, const QString& text, const QFont& font);
    void Hide();
    // The pointer (screen coordinates) is over the cell the tip stands for.
    bool Covers(const QPoint& global) const { return m_hover.contains(global); }
    const QString& Text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CReportCtrl* m_owner;
    QRect m_hover;
    QString m_text;
};

} // namespace tw::reports
