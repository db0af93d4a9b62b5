#pragma once
// One button of a flat toolbar, drawn in the classic flat look: the button
// face, a thin raised edge while the mouse is over it, a thin sunken edge
// while pressed, the embossed image while disabled, and for a checked button
// the dithered face with a sunken edge. UI thread only.

#include <QImage>
#include <QToolButton>

namespace tw::ui {

class FlatToolButton final : public QToolButton {
public:
    FlatToolButton(QAction* action, const QImage& image, QSize buttonSize, QWidget* parent);

    const QImage& image() const { return m_image; }

    // Where the image goes in a button of this size: centred, one pixel
    // right and down, and one more when pressed.
    static QPoint ImagePosition(QSize button, QSize image, bool pressed);

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override { return m_buttonSize; }

private:
    QImage m_image;
    QSize m_buttonSize;
};

} // namespace tw::ui
