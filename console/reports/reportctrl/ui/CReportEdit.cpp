/*
 * Edits one cell's text in place and passes the outcome to the control through the shared closing
 * object. Closing keys and loss of focus both lead to its End, which reports once; Close and the
 * destructor silence it first. The browse button is a sibling of the edit, so the edit has to
 * place, hide and delete it itself.
 */
#include "console/reports/reportctrl/ui/CReportEdit.h"

#include "console/core/WholeCharacters.h"
#include "console/reports/reportctrl/ui/CReportCtrl.h"

#include <QApplication>
#include <QFocusEvent>
#include <QToolButton>

namespace tw::reports {

CReportEdit::CReportEdit(CReportCtrl* owner, int item, int column, bool browse, const QRect& rect, QWidget* parent)
    : QLineEdit(parent)
    , m_closing(owner, this, item, column)
{
    setFrame(false);
    QRect place = rect;
    // For a cell 20 high the width must be over 30. At 100 wide the edit keeps 80 and the button
    // takes the 20 by 20 square right of it.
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
    m_closing.Quiet();
    // The button's parent is the edit's parent, so it would outlive the edit otherwise.
    delete m_button;
}

void CReportEdit::SetInitialKey(int key)
{
    if (key == 1 || key == 13) {
        end(false);
    } else if (key == 8) {
        // Clears the selection, so that the backspace takes one character and not a selected text.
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
    // Keys are caught here because QWidget::event uses Tab to move the focus before keyPressEvent
    // would see it.
    return m_closing.CloseOnKey(*event, text(), m_button != nullptr) || QLineEdit::event(event);
}

void CReportEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The browse button takes the focus while it is pressed and gives it back.
    if (event->reason() == Qt::PopupFocusReason || (m_button != nullptr && QApplication::focusWidget() == m_button))
        return;
    m_closing.End(text(), m_button != nullptr);
}

void CReportEdit::Close()
{
    // Has to come before hide, which takes the focus away and would otherwise report an end
    // through focusOutEvent.
    m_closing.Quiet();
    hide();
    if (m_button != nullptr)
        m_button->hide();
    // Deletion waits for the event loop, as the call may come from within one of the edit's own
    // events.
    deleteLater();
}

void CReportEdit::Browse()
{
    if (m_closing.Control() == nullptr || m_closing.IsClosing())
        return;
    CReportEditInfo info;
    info.item = m_closing.Item();
    info.subItem = m_closing.Column();
    info.browseButton = true;
    info.editor = this;
    info.text = text();
    info.hasText = true;
    // The owner's text is cut to the limit without splitting a character; for any other answer the
    // typed text stays.
    if (m_closing.Control()->OnEditorButton(info) == 1)
        setText(LeftWholeCharacters(info.text, CReportItemModel::kTextLimit));
    setFocus(Qt::OtherFocusReason);
}

} // namespace tw::reports
