/*
 * Parses both files, blends into the colour bitmap in place and copies its pixels to a QImage. The
 * caller's image is assigned last, after the checks have passed.
 */
#include "console/ui/BlendedBitmap.h"

#include "console/ui/core/BitmapBlend.h"
#include "console/ui/core/DibImage.h"

#include <QFile>

namespace tw::ui {
namespace {

tw::Result<DibImage> readDib(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return tw::Status::error("cannot open " + path.toStdString());
    return DibImage::Parse(file.readAll());
}

} // namespace

bool LoadBlendedBitmap(QImage& result, const QString& colourFile, const QString& alphaFile, int sysColorIndex)
{
    auto colour = readDib(colourFile);
    const auto alpha = readDib(alphaFile);
    // The order matters: both results must hold a bitmap before they are dereferenced for the
    // blend.
    if (!colour || !alpha || !BlendBitmap(*colour, *alpha, tw::syscolors::sysColor(sysColorIndex)))
        return false;
    QImage image(colour->width, colour->height, QImage::Format_RGB888);
    for (int y = 0; y < colour->height; ++y) {
        const uchar* source = colour->scanLine(y);
        uchar* target = image.scanLine(y);
        for (int x = 0; x < colour->width; ++x) {
            // The bitmap stores blue, green, red and Format_RGB888 red, green, blue, so the outer
            // bytes swap: 10, 20, 30 becomes 30, 20, 10.
            target[3 * x] = source[3 * x + 2];
            target[3 * x + 1] = source[3 * x + 1];
            target[3 * x + 2] = source[3 * x];
        }
    }
    result = image;
    return true;
}

} // namespace tw::ui
