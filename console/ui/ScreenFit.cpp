/*
 * Brings a stored rectangle back into view by cutting its size to an area and then clamping its
 * corner; the callers only choose the area.
 */
#include "console/ui/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace tw::ui {

QRect FitInto(const QRect& rect, const QRect& area)
{
    if (area.isEmpty())
        return rect;
    const QSize size = rect.size().boundedTo(area.size());
    // QRect::right() is left + width - 1, hence the + 1: in an area of 0..1919 a width of 400 may
    // start at 1520 at most. The size cut above keeps this bound from falling below area.left(),
    // which std::clamp requires.
    const int left = std::clamp(rect.left(), area.left(), area.right() + 1 - size.width());
    const int top = std::clamp(rect.top(), area.top(), area.bottom() + 1 - size.height());
    return QRect(QPoint(left, top), size);
}

QRect FitOnScreen(const QRect& rect)
{
    const QScreen* screen = QGuiApplication::screenAt(rect.center());
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? FitInto(rect, screen->availableGeometry()) : rect;
}

QRect FitWindowPlace(const QWidget& window, const QRect& rect)
{
    if (!window.isWindow() && window.parentWidget() != nullptr)
        return FitInto(rect, window.parentWidget()->rect());
    return FitOnScreen(rect);
}

} // namespace tw::ui
