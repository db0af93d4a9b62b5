#pragma once
// What the tabbed MDI workspace paints behind its windows: the background
// logo painter's tile and its logo with the version lines. UI thread only.

#include <QPixmap>

class QPainter;

namespace tw::ui {

class MdiBackgroundPainter {
public:
    virtual ~MdiBackgroundPainter() = default;
    // The tile laid over the whole area; null for none.
    virtual QPixmap BackgroundTile() const = 0;
    // Draws the logo over an area of that size (both placement flags set).
    virtual void DrawLogo(QPainter& painter, const QSize& size) const = 0;
};

} // namespace tw::ui
