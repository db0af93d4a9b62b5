#pragma once
#include "console/ui/ColorRef.h"
// CColorStatic: a static text in its own background and text colours
// (window and window text of the classic table at first). Disabled, its
// text is a third of the way from the background to the text colour.
// UI thread only.

#include <QColor>
#include <QLabel>

namespace tw::ui {

class CColorStatic : public QLabel {
    Q_OBJECT

public:
    explicit CColorStatic(QWidget* parent = nullptr);

    void SetColors(const QColor& background, const QColor& text);
    void SetBkColor(const QColor& background) { SetColors(background, m_text); }
    // The background as a stored colour (0x00BBGGRR); repaints.
    void SetBackColour(quint32 colorRef) { SetBkColor(FromColorRef(colorRef)); }
    QColor BackColor() const { return m_back; }
    void SetTextColor(const QColor& text) { SetColors(m_back, text); }
    void SetLogFont(const QFont& font) { setFont(font); }

    // Per channel (text + 2 x background) / 3.
    static QColor DimmedText(const QColor& background, const QColor& text);

private:
    QColor m_back;
    QColor m_text;
};

} // namespace tw::ui
