/*
 * Adds margins and an outline to what the proxied style measures and draws, leaving all other
 * elements to that style.
 */
#include "console/ui/CMyXTPTabPaintManager.h"

#include <QPainter>
#include <QStyleOptionTab>

namespace tw::ui {

CMyXTPTabPaintManager::CMyXTPTabPaintManager() = default;

QSize CMyXTPTabPaintManager::sizeFromContents(
    ContentsType type, const QStyleOption* option, const QSize& size, const QWidget* widget) const
{
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    // A 50 x 20 tab becomes 62 x 26.
    if (type == CT_TabBarTab)
        result += QSize(2 * kMarginX, 2 * kMarginY);
    return result;
}

void CMyXTPTabPaintManager::drawControl(
    ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    // The base draws first, so that the outline lies on top of its shape.
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element != CE_TabBarTabShape || option == nullptr)
        return;
    const bool selected = (option->state & State_Selected) != 0;
    painter->save();
    painter->setPen(selected ? QColor(128, 0, 0) : QColor(100, 100, 100));
    painter->setBrush(Qt::NoBrush);
    // A one pixel pen draws the right and bottom edges one pixel outside the rectangle given, so
    // it is shrunk by one.
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

} // namespace tw::ui
