/*
 * Gives a label its own colours by rewriting its palette on each change, with a separate text
 * colour for the disabled state.
 */
#include "console/ui/CColorStatic.h"

#include "console/ui/SysColor.h"

namespace tw::ui {

CColorStatic::CColorStatic(QWidget* parent)
    : QLabel(parent)
{
    // Without this the label would not paint its background colour.
    setAutoFillBackground(true);
    SetColors(SysColor(tw::syscolors::Window), SysColor(tw::syscolors::WindowText));
}

void CColorStatic::SetColors(const QColor& background, const QColor& text)
{
    m_back = background;
    m_text = text;
    QPalette colours = palette();
    colours.setColor(QPalette::Window, background);
    colours.setColor(QPalette::Active, QPalette::WindowText, text);
    colours.setColor(QPalette::Inactive, QPalette::WindowText, text);
    colours.setColor(QPalette::Disabled, QPalette::WindowText, DimmedText(background, text));
    setPalette(colours);
}

QColor CColorStatic::DimmedText(const QColor& background, const QColor& text)
{
    // For black text on white each channel is (0 + 2 x 255) / 3 = 170, a light grey.
    return QColor((text.red() + 2 * background.red()) / 3, (text.green() + 2 * background.green()) / 3,
        (text.blue() + 2 * background.blue()) / 3);
}

} // namespace tw::ui
