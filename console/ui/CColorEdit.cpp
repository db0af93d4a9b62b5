/*
 * Extends a plain text edit with switchable colours, a lock and a double-click request. The colour
 * setters all end in ApplyColors, which rebuilds the palette from the stored state.
 */
#include "console/ui/CColorEdit.h"

#include "console/ui/SysColor.h"

namespace tw::ui {

CColorEdit::CColorEdit(QWidget* parent)
    : QPlainTextEdit(parent)
    , m_back(SysColor(tw::syscolors::InfoBk))
    , m_text(SysColor(tw::syscolors::InfoText))
    , m_plain(palette())
{
}

void CColorEdit::SetColors(const QColor& background, const QColor& text)
{
    m_back = background;
    m_text = text;
    SetHighlight(true);
}

void CColorEdit::SetBkColor(const QColor& background)
{
    SetColors(background, m_text);
}

void CColorEdit::SetTextColor(const QColor& text)
{
    SetColors(m_back, text);
}

void CColorEdit::SetHighlight(bool on)
{
    m_colors = on;
    ApplyColors();
}

void CColorEdit::ApplyColors()
{
    // Starts from the palette saved at construction, so switching the colours off restores the
    // original ones.
    QPalette colours = m_plain;
    if (m_colors) {
        colours.setColor(QPalette::Base, m_back);
        colours.setColor(QPalette::Text, m_text);
    }
    setPalette(colours);
}

void CColorEdit::SetLocked(bool locked)
{
    m_locked = locked;
    // focusInEvent only turns away new focus, so focus already held has to be given up here.
    if (locked && hasFocus())
        clearFocus();
}

// The read-only and HTML flags are read when the queued call runs, not at the click.
void CColorEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Queued, as the outside editor may run a loop of its own: the click
    // is finished first.
    QMetaObject::invokeMethod(
        this, [this] { emit editRequested(isReadOnly(), m_html); }, Qt::QueuedConnection);
    QPlainTextEdit::mouseDoubleClickEvent(event);
}

void CColorEdit::keyPressEvent(QKeyEvent* event)
{
    if (m_locked)
        return;
    QPlainTextEdit::keyPressEvent(event);
}

void CColorEdit::focusInEvent(QFocusEvent* event)
{
    if (m_locked) {
        clearFocus();
        return;
    }
    QPlainTextEdit::focusInEvent(event);
}

} // namespace tw::ui
