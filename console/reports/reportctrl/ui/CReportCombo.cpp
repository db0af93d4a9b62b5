#include "console/reports/reportctrl/ui/CReportCombo.h"

#include "console/reports/reportctrl/ui/CReportCtrl.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace tw::reports {

CReportCombo::CReportCombo(CReportCtrl* owner, int item, int column, QWidget* parent)
    : QComboBox(parent)
    , m_owner(owner)
    , m_item(item)
    , m_column(column)
{
}

CReportCombo::~CReportCombo()
{
    // Losing the focus while it goes ends nothing.
    m_closing = true;
}

void CReportCombo::SetInitialKey(int key)
{
    if (!isEditable() || key == 1 || key == 13 || lineEdit() == nullptr)
        return;
    lineEdit()->selectAll();
    lineEdit()->insert(QString(QChar(key)));
}

bool CReportCombo::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        int closing = 0;
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            closing = 9;
        else if (key == Qt::Key_Return || key == Qt::Key_Enter)
            closing = 13;
        else if (key == Qt::Key_Escape)
            closing = 27;
        if (closing != 0) {
            m_closingKey = closing;
            End();
            return true;
        }
    }
    return QComboBox::event(event);
}

void CReportCombo::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason)
        End();
}

void CReportCombo::End()
{
    if (m_closing)
        return;
    m_closing = true;
    if (m_owner == nullptr) {
        deleteLater();
        return;
    }
    CReportEditInfo info;
    info.item = m_item;
    info.subItem = m_column;
    info.editor = this;
    info.key = m_closingKey;
    info.text = currentText();
    info.hasText = true;
    m_owner->OnEditorEnd(info);
}

} // namespace tw::reports
