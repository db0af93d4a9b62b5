#pragma once
// CPaletteBitmap: a palette bitmap (1, 4 or 8 bits per pixel) from the
// numbered resources (console/ui/NumberedResources.h), kept as an indexed
// image with its colour table. The palette is data only: Qt draws in true
// colour, so nothing needs realising. UI thread only.

#include <QImage>

class QPainter;

namespace tw::ui {

class CPaletteBitmap {
public:
    virtual ~CPaletteBitmap() = default;

    // False, and not loaded, when the resource is missing, malformed or has
    // more than 8 bits per pixel.
    bool Load(int resourceId);
    bool IsLoaded() const { return m_loaded; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Every pixel of the colour that pixel (x, y) has takes the colour;
    // nothing when the point lies outside.
    void ReplaceColor(int x, int y, const QColor& colour);

    // Copies the width x height area at (sourceX, sourceY) to (x, y).
    void Draw(QPainter& painter, int x, int y, int width, int height, int sourceX, int sourceY) const;
    void DrawStretched(QPainter& painter, int x, int y, int width, int height, int sourceX, int sourceY,
        int sourceWidth, int sourceHeight) const;

private:
    QImage m_bitmap;
    bool m_loaded = false;
    int m_width = 0;
    int m_height = 0;
};

} // namespace tw::ui
