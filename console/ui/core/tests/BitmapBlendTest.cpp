/*
 * Checks blending a 24-bit bitmap against a background colour through an 8-bit alpha bitmap, and
 * the parser that supplies both images. BMP files are built in memory, parsed by DibImage::Parse
 * and passed to BlendBitmap, which changes the colour image in place. Further tests feed the
 * parser damaged headers and rows stored from the top down.
 */
#include "console/ui/core/BitmapBlend.h"
#include "console/ui/core/tests/BmpFile.h"

#include <gtest/gtest.h>

namespace bitmap_blend_test {

using namespace tw::ui;

using test::Bytes;
using test::Put32;

QByteArray bmp(int width, int height, int bits, const std::function<QByteArray(int)>& rowBytes)
{
    return test::BmpFile(width, height, bits, rowBytes);
}

TEST(BitmapBlend, ChannelArithmetic)
{
    // The arguments are colour, alpha and background. The two ends of the alpha range must give
    // back the colour or the background exactly, without rounding loss.
    EXPECT_EQ(BlendChannel(200, 255, 10), 200);
    EXPECT_EQ(BlendChannel(200, 0, 10), 10);
    // trunc(200 x 128/255 + 0 x 127/255) = 100; trunc(0 + 212 x 127/255) = 105.
    EXPECT_EQ(BlendChannel(200, 128, 0), 100);
    // The two products are truncated, not rounded: 212 x 127 / 255 is 105.58 and gives 105.
    EXPECT_EQ(BlendChannel(0, 128, 212), 105);
}

TEST(BitmapBlend, BlendsEveryPixelAgainstTheBackground)
{
    // 2 x 2; row 0 (top): blue-ish, red-ish; row 1: white, black. Stored b, g, r.
    const QByteArray colourFile = bmp(2, 2, 24, [](int y) {
        return y == 0 ? Bytes({ 255, 0, 0, 0, 0, 255 }) : Bytes({ 255, 255, 255, 0, 0, 0 });
    });
    const QByteArray alphaFile = bmp(2, 2, 8, [](int y) { return y == 0 ? Bytes({ 255, 0 }) : Bytes({ 128, 255 }); });
    auto colour = DibImage::Parse(colourFile);
    auto alpha = DibImage::Parse(alphaFile);
    ASSERT_TRUE(colour.isOk()) << colour.status().message();
    ASSERT_TRUE(alpha.isOk()) << alpha.status().message();
    // Rows are padded to a multiple of 4 bytes: two 24-bit pixels take 6 bytes and become 8, two
    // 8-bit pixels take 2 and become 4.
    EXPECT_EQ(colour->stride, 8);
    EXPECT_EQ(alpha->stride, 4);

    const tw::syscolors::Rgb face { 212, 208, 200 };
    ASSERT_TRUE(BlendBitmap(*colour, *alpha, face).isOk());
    const uchar* top = colour->scanLine(0);
    // The second pixel has alpha 0 and becomes the background. Its bytes read 200, 208, 212
    // because pixels are stored blue first, while Rgb lists red first.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(top), 6), Bytes({ 255, 0, 0, 200, 208, 212 }));
    const uchar* bottom = colour->scanLine(1);
    EXPECT_EQ(bottom[0], BlendChannel(255, 128, 200));
    EXPECT_EQ(bottom[2], BlendChannel(255, 128, 212));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bottom + 3), 3), Bytes({ 0, 0, 0 }));
}

TEST(BitmapBlend, RefusesWrongDepthsAndSizes)
{
    // Sixteen bytes are enough for the widest row here, two 32-bit pixels in 8 bytes; BmpFile cuts
    // the rest off at the stride.
    const auto row = [](int) { return QByteArray(16, '\0'); };
    auto colour24 = *DibImage::Parse(bmp(2, 2, 24, row));
    auto colour32 = *DibImage::Parse(bmp(2, 2, 32, row));
    const auto alpha8 = *DibImage::Parse(bmp(2, 2, 8, row));
    const auto alpha24 = *DibImage::Parse(bmp(2, 2, 24, row));
    const auto alphaSmall = *DibImage::Parse(bmp(1, 2, 8, row));
    const tw::syscolors::Rgb face { 212, 208, 200 };
    // Each call breaks one condition: colour that is not 24 bits, alpha that is not 8 bits, and an
    // alpha image of another width.
    EXPECT_FALSE(BlendBitmap(colour32, alpha8, face).isOk());
    EXPECT_FALSE(BlendBitmap(colour24, alpha24, face).isOk());
    EXPECT_FALSE(BlendBitmap(colour24, alphaSmall, face).isOk());
}

TEST(DibImage, MalformedFilesAreRefused)
{
    const QByteArray good = bmp(4, 3, 24, [](int) { return QByteArray(12, '\x7F'); });
    ASSERT_TRUE(DibImage::Parse(good).isOk());
    struct Case {
        const char* name;
        QByteArray file;
    };
    // Each bad file is a copy of the good one with one thing changed, so its refusal comes from
    // that change. The offsets count from the start of the file: 10 is the pixel data offset, 18
    // the width, 22 the height and 30 the compression.
    QByteArray badMagic = good;
    badMagic[0] = 'X';
    QByteArray truncated = good.left(good.size() - 1);
    QByteArray compressed = good;
    Put32(compressed, 30, 1);
    QByteArray hugeWidth = good;
    Put32(hugeWidth, 18, 0x7FFFFFFF);
    QByteArray badOffset = good;
    Put32(badOffset, 10, 0xFFFFFFF0u);
    QByteArray zeroHeight = good;
    Put32(zeroHeight, 22, 0);
    const Case cases[] = {
        { "empty", QByteArray() },
        { "magic", badMagic },
        { "truncated", truncated },
        { "compressed", compressed },
        { "huge width", hugeWidth },
        { "offset", badOffset },
        { "no rows", zeroHeight },
    };
    for (const Case& c : cases)
        EXPECT_FALSE(DibImage::Parse(c.file).isOk()) << c.name;
}

TEST(DibImage, TopDownRowsAreAddressedFromTheTop)
{
    // BmpFile stores the bottom row first, so the byte 2 of y = 1 comes first in the file. Once
    // the height is negative, that row is the top one.
    QByteArray file = bmp(1, 2, 8, [](int y) { return Bytes({ y == 0 ? 1 : 2, 0, 0, 0 }); });
    // Same bytes read as top-down: the stored first row becomes the top.
    Put32(file, 22, static_cast<quint32>(-2));
    const auto image = DibImage::Parse(file);
    ASSERT_TRUE(image.isOk());
    EXPECT_TRUE(image->topDown);
    EXPECT_EQ(image->scanLine(0)[0], 2);
    EXPECT_EQ(image->scanLine(1)[0], 1);
}

} // namespace bitmap_blend_test
