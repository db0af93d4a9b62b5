#pragma once
// CGradientLabelButton: a button painted as a label on a horizontal
// gradient, used as the title strip of wizards and a few dialogs. Without
// text it shows the plain button face.

#include <QColor>
#include <QFont>
#include <QPushButton>

#include <optional>

namespace tw::ui {

class KitColors;

class CGradientLabelButton : public QPushButton {
    Q_OBJECT

public:
    explicit CGradientLabelButton(QWidget* parent = nullptr);

    void SetStartColor(const QColor& colour);
    void SetEndColor(const QColor& colour);
    void SetTextColor(const QColor& colour);
    // Start and end in the kit's button shadow (16), text in its window colour (5).
    void UseDefaultColors(const KitColors& colours);
    // Wrapped text inside a 6-pixel margin, or one line 6 pixels from the left.
    void SetWordWrap(bool wordWrap);
    // The label's font; without one the button's own font.
    void SetLabelFont(const QFont& font);

    QColor GetStartColor() const { return m_start; }
    QColor GetEndColor() const { return m_end; }
    QColor GetTextColor() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_wordWrap = false;
    QColor m_start { 0, 128, 128 };
    QColor m_end { 128, 0, 128 };
    QColor m_text { 255, 255, 255 };
    std::optional<QFont> m_font;
};

} // namespace tw::ui
