#pragma once
// CColorEdit: the console's multi-line edit. With its colours on
// (SetHighlight, EnableColors, or any colour set) it paints in its own
// background and text colours, by default the tool-tip colours of the
// classic table; locked, it takes no focus and ignores keys and typing.
// A double-click asks the owner to edit the text outside the console
// (editRequested): the helpers that do that lie above this library, so
// the owner connects them (console/definitions/ui/DefinitionTextEditing.h:
// EditInTempFile for a read-only edit, which only shows the text, else
// EditWithHtmlEditor with html, which puts the result back).
// UI thread only.

#include <QColor>
#include <QPlainTextEdit>

namespace tw::ui {

class CColorEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit CColorEdit(QWidget* parent = nullptr);

    void SetColors(const QColor& background, const QColor& text);
    void SetBkColor(const QColor& background);
    void SetTextColor(const QColor& text);
    void EnableColors() { SetHighlight(true); }
    // Own colours on or off.
    void SetHighlight(bool on);
    bool IsHighlighted() const { return m_colors; }
    // The text is HTML: the owner picks the outside editor by it.
    void SetHtmlMode(bool html = true) { m_html = html; }
    bool IsHtmlMode() const { return m_html; }
    void SetLocked(bool locked = true);
    bool IsLocked() const { return m_locked; }
    int GetAverageCharWidth() const { return fontMetrics().averageCharWidth(); }

signals:
    // After a double-click has been handled, once the event loop runs.
    void editRequested(bool readOnly, bool html);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void ApplyColors();

    bool m_colors = false;
    bool m_locked = false;
    bool m_html = false;
    QColor m_back;
    QColor m_text;
    QPalette m_plain;
};

} // namespace tw::ui
