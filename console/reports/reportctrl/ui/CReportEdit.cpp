#include "console/reports/reportctrl/ui/CReportEdit.h"

#include "console/reports/reportctrl/ui/CReportCtrl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QToolButton>

namespace tw::reports {

CReportEdit::CReportEdit(CReportCtrl* owner, int item, int column, bool browse, const QRect& rect, QWidget* parent)
    : QLineEdit(parent)
    , m_owner(owner)
    , m_item(item)
    , m_column(column)
{
    setFrame(false);
    QRect place = rect;
    if (browse && place.height() + 10 < place.width()) {
        place.setWidth(place.width() - place.height());
        m_button = new QToolButton(parent);
        m_button->setText(QStringLiteral("..."));
        m_button->setFocusPolicy(Qt::ClickFocus);
        m_button->setFont(parent->font());
        m_button->setGeometry(place.right() + 1, place.top(), rect.height(), rect.height());
        m_button->show();
        connect(m_button, &QToolButton::clicked, this, &CReportEdit::Browse);
    }
    setGeometry(place);
}

CReportEdit::~CReportEdit()
{
    // Losing the focus while it goes ends nothing.
    m_closing = true;
    delete m_button;
}

void CReportEdit::SetInitialKey(int key)
{
    if (key == 1 || key == 13) {
        end(false);
    } else if (key == 8) {
        end(false);
        backspace();
    } else if (key == 9 || key == 32 || (key >= 33 && key <= 40)) {
        selectAll();
    } else {
        selectAll();
        insert(QString(QChar(key)));
    }
}

bool CReportEdit::event(QEvent* event)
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
    return QLineEdit::event(event);
}

void CReportEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The browse button takes the focus while it is pressed and gives it back.
    if (event->reason() == Qt::PopupFocusReason || (m_button != nullptr && QApplication::focusWidget() == m_button))
        return;
    End();
}

void CReportEdit::End()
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
    info.browseButton = m_button != nullptr;
    info.editor = this;
    info.key = m_closingKey;
    info.text = text();
    info.hasText = true;
    m_owner->OnEditorEnd(info);
}

void CReportEdit::Close()
{
    m_closing = true;
    hide();
    if (m_button != nullptr)
        m_button->hide();
    deleteLater();
}

void CReportEdit::Browse()
{
    if (m_owner == nullptr || m_closing)
        return;
    CReportEditInfo info;
    info.item = m_item;
    info.subItem = m_column;
    info.browseButton = true;
    info.editor = this;
    info.text = text();
    info.hasText = true;
    if (m_owner->OnEditorButton(info) == 1)
        setText(info.text.left(255));
    setFocus(Qt::OtherFocusReason);
}

} // namespace tw::reports
