// CReportCtrl: in-place editing.
#include "console/reports/reportctrl/ui/CReportCtrl.h"

#include "console/core/WholeCharacters.h"
#include "console/reports/reportctrl/ui/CReportEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

namespace tw::reports {

// Turns the row and header position into an item and column, which stay in m_editItem and
// m_editSubItem for EndEdit to save into. Returns false for a missing row or column, the template
// row without its style, a read-only cell, or a cell with no rectangle.
bool CReportCtrl::BeginEdit(int row, int position, int key)
{
    if (row == kNoItem || position < 0 || (row == kTemplateItem && (m_style & RVS_TEMPLATEROW) == 0))
        return false;
    m_editItem = m_rows.ItemFromRow(row);
    m_editSubItem = GetColumnFromIndex(position);
    if (m_editSubItem < 0)
        return false;
    const CReportItem cell = ReadRowItem(m_editItem, m_editSubItem);
    if ((cell.state & RVIS_READONLY) != 0)
        return false;
    CReportEditInfo info;
    info.item = m_editItem;
    info.subItem = m_editSubItem;
    if (!GetSubItemRect(m_editItem, m_editSubItem, info.rect, RVIR_BOUNDS))
        return false;
    info.key = key;
    info.hasText = (cell.mask & RVIM_TEXT) != 0;
    info.text = info.hasText ? cell.text : QString();
    info.data = cell.data;
    // A non-zero answer means the owner has taken over: its editor is adopted, or the edit is
    // refused if it gave none. Zero opens a CReportEdit, which needs a cell with text.
    if (Notify(RVN_BEGINEDIT, info) != 0) {
        if (info.editor == nullptr)
            return false;
        m_editor = info.editor;
    } else {
        QRect textPart;
        if (!info.hasText || !GetSubItemRect(m_editItem, m_editSubItem, textPart, RVIR_TEXT))
            return false;
        auto* edit = new CReportEdit(this, m_editItem, m_editSubItem, info.browseButton, textPart, viewport());
        edit->setFont((cell.state & RVIS_BOLD) != 0 ? m_fontBold : m_font);
        edit->setText(cell.text);
        edit->show();
        edit->SetInitialKey(key);
        m_editor = edit;
    }
    // m_editor must be set by now, because focusOutEvent checks it to keep the control marked as
    // focused while its editor has the focus.
    m_editor->setFocus(Qt::OtherFocusReason);
    return true;
}

void CReportCtrl::EndEdit(bool save, const CReportEditInfo* info)
{
    if (m_editor == nullptr)
        return;
    QWidget* editor = m_editor;
    // Cleared before the text is saved and the focus moves, so a call that comes back into EndEdit
    // returns at once.
    m_editor = nullptr;
    if (save && !m_items.IsVirtual()) {
        QString text;
        if (info != nullptr)
            text = info->text;
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            text = line->text();
        else if (auto* combo = qobject_cast<QComboBox*>(editor))
            text = combo->currentText();
        SetItemText(m_editItem, m_editSubItem, LeftWholeCharacters(text, CReportItemModel::kTextLimit));
    }
    // Enter, Tab, Escape and callers leave the focus in the control; a
    // click elsewhere has taken it away already.
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && (focus == editor || editor->isAncestorOf(focus)))
        setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<CReportEdit*>(editor))
        edit->Close();
    else
        editor->deleteLater();
    // focusOutEvent left m_focus set while the editor had the focus, so it is dropped here if the
    // focus has ended up in another widget.
    focus = QApplication::focusWidget();
    if (focus != nullptr && focus != this)
        m_focus = false;
    RedrawRows(m_rows.FocusRow());
}

qint64 CReportCtrl::OnEditorEnd(const CReportEditInfo& info)
{
    if (m_editor == nullptr)
        return 0;
    // The owner gets a copy, aimed at the cell being edited now. The text saved below comes from
    // info, so what the owner writes into the copy is not stored.
    CReportEditInfo copy = info;
    copy.item = m_editItem;
    copy.subItem = m_editSubItem;
    const qint64 answer = Notify(RVN_ENDEDIT, copy);
    if (answer != 0)
        EndEdit(false);
    else
        EndEdit(info.key != 27, &info);
    return answer;
}

qint64 CReportCtrl::OnEditorButton(CReportEditInfo& info)
{
    // The editor knows the cell it was opened on; the control, the cell the
    // edit has followed since.
    if (m_editor != nullptr) {
        info.item = m_editItem;
        info.subItem = m_editSubItem;
    }
    return Notify(RVN_BUTTONCLICK, info);
}

} // namespace tw::reports
