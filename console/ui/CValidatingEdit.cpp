/*
 * Keeps a line edit in the shape of its mask. A key press first records the kind of key, then the
 * base class changes the text, and OnEdited passes the result to the mask, which may answer with a
 * corrected text and caret.
 */
#include "console/ui/CValidatingEdit.h"

#include <QKeyEvent>

namespace tw::ui {

CValidatingEdit::CValidatingEdit(QWidget* parent)
    : QLineEdit(parent)
{
    // textEdited comes only from the user's changes, never from setText.
    connect(this, &QLineEdit::textEdited, this, &CValidatingEdit::OnEdited);
}

void CValidatingEdit::SetFormat(const QString& mask, const QString& prompt)
{
    m_mask.SetFormat(mask, prompt);
    setText(m_mask.Text());
}

void CValidatingEdit::SetText(const QString& text)
{
    m_mask.SetText(text);
    setText(m_mask.Text());
}

void CValidatingEdit::keyPressEvent(QKeyEvent* event)
{
    // Recorded before the base class call, because textEdited is emitted during it and OnEdited
    // needs the key.
    m_lastKey = event->key() == Qt::Key_Delete ? ValidatingMask::DeleteKey
        : event->key() == Qt::Key_Backspace    ? ValidatingMask::BackspaceKey
                                               : ValidatingMask::OtherKey;
    QLineEdit::keyPressEvent(event);
}

void CValidatingEdit::OnEdited(const QString& text)
{
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    if (const std::optional<ValidatingMask::Edit> edit = m_mask.Update(text, start, m_lastKey)) {
        // setText leaves the caret at the end, so the caret is placed afterwards.
        setText(edit->text);
        setCursorPosition(edit->caret);
    }
}

} // namespace tw::ui
