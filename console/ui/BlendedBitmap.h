#pragma once
// Loads a 24-bit colour bitmap and an 8-bit alpha bitmap (BMP files, for
// example from the Qt resources) and blends every pixel in advance against
// a system colour, so that the images look transparent on that colour
// without an alpha channel.

#include <QImage>
#include <QString>

namespace tw::ui {

// True with the blended image in result (its size is the bitmaps' size).
// False when a file cannot be read or parsed, when the colour bitmap is not
// 24 bits or the alpha bitmap not 8 bits per pixel, or when their sizes
// differ; result is then left as it was.
bool LoadBlendedBitmap(QImage& result, const QString& colourFile, const QString& alphaFile, int sysColorIndex);

} // namespace tw::ui
