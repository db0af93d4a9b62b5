#pragma once
// CColorSwatchButton: a push button that shows a colour instead of a
// caption, as a filled rectangle with a thin outline inside the face. The
// owner sets and reads the colour and handles the clicks. Disabled, it
// shows the button face with a shadow-coloured outline whatever the
// colour; pressed or checked, the swatch moves one pixel right and down.
// UI thread only.

#include <QColor>
#include <QPushButton>

namespace tw::ui {

class CColorSwatchButton : public QPushButton {
    Q_OBJECT

public:
    explicit CColorSwatchButton(QWidget* parent = nullptr);

    // Stores a different colour and repaints at once; an equal one does nothing.
    void SetColor(const QColor& colour);
    QColor GetColor() const { return m_colour; }
    // The spelling other windows use.
    void SetColour(const QColor& colour) { SetColor(colour); }
    QColor GetColour() const { return GetColor(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour { Qt::black };
};

} // namespace tw::ui
