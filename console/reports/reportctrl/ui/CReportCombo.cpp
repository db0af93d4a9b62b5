/*
 * Passes the keys and the focus loss of an in-place combo box to a shared closing helper, which
 * ends the edit with the current text.
 */
#include "console/reports/reportctrl/ui/CReportCombo.h"

#include "console/reports/reportctrl/ui/CReportCtrl.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace tw::reports {

CReportCombo::CReportCombo(CReportCtrl* owner, int item, int column, QWidget* parent)
    : QComboBox(parent)
    , m_closing(owner, this, item, column)
{
}

CReportCombo::~CReportCombo()
{
    // Losing the focus while it goes ends nothing.
    m_closing.Quiet();
}

void CReportCombo::SetInitialKey(int key)
{
    if (!isEditable() || key == 1 || key == 13 || lineEdit() == nullptr)
        return;
    // With the whole text selected, the insert replaces it, so the typed key becomes the new text.
    lineEdit()->selectAll();
    lineEdit()->insert(QString(QChar(key)));
}

bool CReportCombo::event(QEvent* event)
{
    // The helper sees the event before QComboBox does, since QWidget would use Tab to move the
    // focus.
    return m_closing.CloseOnKey(*event, currentText(), false) || QComboBox::event(event);
}

void CReportCombo::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason)
        m_closing.End(currentText(), false);
}

} // namespace tw::reports
