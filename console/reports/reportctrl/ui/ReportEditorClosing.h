#pragma once
// ReportEditorClosing: how an in-place editor of a report control closes,
// shared by CReportEdit and CReportCombo. Tab (9), Enter (13) and Escape
// (27) close it with that key, leaving it with Enter; it tells its control
// once (RVN_ENDEDIT through OnEditorEnd) and, without a control, only
// goes. Owned by its editor. UI thread only.

#include <QPointer>
#include <QString>

class QEvent;
class QWidget;

namespace tw::reports {

class CReportCtrl;

class ReportEditorClosing {
public:
    ReportEditorClosing(CReportCtrl* control, QWidget* editor, int item, int column);

    CReportCtrl* Control() const { return m_control; }
    int Item() const { return m_item; }
    int Column() const { return m_column; }
    int Key() const { return m_key; }
    bool IsClosing() const { return m_closing; }
    // From now on nothing is told (the editor is going, or the control closes it).
    void Quiet() { m_closing = true; }

    // A closing key press: stores the key and ends; true when it was one.
    bool CloseOnKey(const QEvent& event, const QString& text, bool browseButton);
    // Tells the control once.
    void End(const QString& text, bool browseButton);

private:
    QPointer<CReportCtrl> m_control;
    QWidget* m_editor;
    int m_item;
    int m_column;
    bool m_closing = false;
    int m_key = 13;
};

} // namespace tw::reports
