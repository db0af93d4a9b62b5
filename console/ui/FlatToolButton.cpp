/*
 * Paints the button from its live state in three layers: background, image, then edge. The image
 * is the one given to the constructor, while text, enabled and checked state come from the default
 * action.
 */
#include "console/ui/FlatToolButton.h"

#include "console/ui/DrawingHelpers.h"
#include "console/ui/SysColor.h"

#include <QPainter>

namespace tw::ui {

FlatToolButton::FlatToolButton(QAction* action, const QImage& image, QSize buttonSize, QWidget* parent)
    : QToolButton(parent)
    , m_image(image)
    , m_buttonSize(buttonSize)
{
    setDefaultAction(action);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    // Hover makes Qt repaint when the mouse enters or leaves, which the underMouse test in
    // paintEvent depends on.
    setAttribute(Qt::WA_Hover);
    resize(buttonSize);
}

QPoint FlatToolButton::ImagePosition(QSize button, QSize image, bool pressed)
{
    // A 16 x 16 image in a 24 x 22 button goes to (5, 4), or to (6, 5) when pressed.
    const int offset = pressed ? 2 : 1;
    return { (button.width() - image.width()) / 2 + offset, (button.height() - image.height()) / 2 + offset };
}

void FlatToolButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect rc = rect();
    const bool checked = isChecked();
    const bool pressed = isDown();
    const bool disabled = !isEnabled();
    const bool hot = underMouse() && !disabled;
    const QPoint at = ImagePosition(rc.size(), m_image.size(), pressed);

    if (checked && !hot && !pressed && !disabled)
        FillDitheredRect(painter, rc);
    else
        FillSolidRect(painter, rc, SysColor(tw::syscolors::BtnFace));

    if (disabled)
        DrawEmbossedImage(painter, m_image, at.x(), at.y(), false);
    else
        painter.drawImage(at, m_image);

    // Sunken is tested first, so a checked button under the mouse keeps its sunken edge.
    if (checked || pressed)
        DrawEdge(painter, rc, BDR_SUNKENOUTER, BF_RECT);
    else if (hot)
        DrawEdge(painter, rc, BDR_RAISEDINNER, BF_RECT);
}

} // namespace tw::ui
