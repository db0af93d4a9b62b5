/*
 * Turns a closing key or an explicit end into a single report to the control. The key is stored
 * before End builds the report from it, and one flag, shared with Quiet, blocks any further
 * report.
 */
#include "console/reports/reportctrl/ui/ReportEditorClosing.h"

#include "console/reports/reportctrl/ui/CReportCtrl.h"

#include <QKeyEvent>

namespace tw::reports {

ReportEditorClosing::ReportEditorClosing(CReportCtrl* control, QWidget* editor, int item, int column)
    : m_control(control)
    , m_editor(editor)
    , m_item(item)
    , m_column(column)
{
}

bool ReportEditorClosing::CloseOnKey(const QEvent& event, const QString& text, bool browseButton)
{
    if (event.type() != QEvent::KeyPress)
        return false;
    switch (static_cast<const QKeyEvent&>(event).key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        m_key = 9;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_key = 13;
        break;
    case Qt::Key_Escape:
        m_key = 27;
        break;
    default:
        return false;
    }
    End(text, browseButton);
    return true;
}

void ReportEditorClosing::End(const QString& text, bool browseButton)
{
    if (m_closing)
        return;
    // Set before the control is called, since closing the editor there may take its focus and lead
    // back into End.
    m_closing = true;
    // The guarded pointer is null once the control is destroyed; the editor then has only itself
    // to remove.
    if (m_control == nullptr) {
        m_editor->deleteLater();
        return;
    }
    CReportEditInfo info;
    info.item = m_item;
    info.subItem = m_column;
    info.browseButton = browseButton;
    info.editor = m_editor;
    info.key = m_key;
    info.text = text;
    info.hasText = true;
    m_control->OnEditorEnd(info);
}

} // namespace tw::reports
