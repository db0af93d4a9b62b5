#include "console/ui/core/BitmapBlend.h"

#include <gtest/gtest.h>

namespace bitmap_blend_test {

using namespace tw::ui;

void put32(QByteArray& data, int offset, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        data[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void put16(QByteArray& data, int offset, quint16 value)
{
    data[offset] = static_cast<char>(value & 0xFF);
    data[offset + 1] = static_cast<char>(value >> 8);
}

// A BMP file of the given size and depth; pixel rows bottom-up, each row's
// bytes from rowBytes(y) where y counts from the top.
QByteArray bmp(int width, int height, int bits, const std::function<QByteArray(int)>& rowBytes)
{
    const int stride = ((width * bits + 31) / 32) * 4;
    const int palette = bits == 8 ? 256 * 4 : 0;
    const int offset = 14 + 40 + palette;
    QByteArray data(offset + stride * height, '\0');
    data[0] = 'B';
    data[1] = 'M';
    put32(data, 2, static_cast<quint32>(data.size()));
    put32(data, 10, static_cast<quint32>(offset));
    put32(data, 14, 40);
    put32(data, 18, static_cast<quint32>(width));
    put32(data, 22, static_cast<quint32>(height));
    put16(data, 26, 1);
    put16(data, 28, static_cast<quint16>(bits));
    for (int y = 0; y < height; ++y) {
        const QByteArray row = rowBytes(y).leftJustified(stride, '\0', true);
        data.replace(offset + (height - 1 - y) * stride, row.size(), row);
    }
    return data;
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray row;
    for (int v : values)
        row.append(static_cast<char>(v));
    return row;
}

TEST(BitmapBlend, ChannelArithmetic)
{
    EXPECT_EQ(BlendChannel(200, 255, 10), 200);
    EXPECT_EQ(BlendChannel(200, 0, 10), 10);
    // trunc(200 x 128/255 + 0 x 127/255) = 100; trunc(0 + 212 x 127/255) = 105.
    EXPECT_EQ(BlendChannel(200, 128, 0), 100);
    EXPECT_EQ(BlendChannel(0, 128, 212), 105);
}

TEST(BitmapBlend, BlendsEveryPixelAgainstTheBackground)
{
    // 2 x 2; row 0 (top): blue-ish, red-ish; row 1: white, black. Stored b, g, r.
    const QByteArray colourFile = bmp(2, 2, 24, [](int y) {
        return y == 0 ? bytes({ 255, 0, 0, 0, 0, 255 }) : bytes({ 255, 255, 255, 0, 0, 0 });
    });
    const QByteArray alphaFile = bmp(2, 2, 8, [](int y) { return y == 0 ? bytes({ 255, 0 }) : bytes({ 128, 255 }); });
    auto colour = DibImage::Parse(colourFile);
    auto alpha = DibImage::Parse(alphaFile);
    ASSERT_TRUE(colour.isOk()) << colour.status().message();
    ASSERT_TRUE(alpha.isOk()) << alpha.status().message();
    EXPECT_EQ(colour->stride, 8);
    EXPECT_EQ(alpha->stride, 4);

    const tw::syscolors::Rgb face { 212, 208, 200 };
    ASSERT_TRUE(BlendBitmap(*colour, *alpha, face).isOk());
    const uchar* top = colour->scanLine(0);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(top), 6), bytes({ 255, 0, 0, 200, 208, 212 }));
    const uchar* bottom = colour->scanLine(1);
    EXPECT_EQ(bottom[0], BlendChannel(255, 128, 200));
    EXPECT_EQ(bottom[2], BlendChannel(255, 128, 212));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bottom + 3), 3), bytes({ 0, 0, 0 }));
}

TEST(BitmapBlend, RefusesWrongDepthsAndSizes)
{
    const auto row = [](int) { return QByteArray(16, '\0'); };
    auto colour24 = *DibImage::Parse(bmp(2, 2, 24, row));
    auto colour32 = *DibImage::Parse(bmp(2, 2, 32, row));
    const auto alpha8 = *DibImage::Parse(bmp(2, 2, 8, row));
    const auto alpha24 = *DibImage::Parse(bmp(2, 2, 24, row));
    const auto alphaSmall = *DibImage::Parse(bmp(1, 2, 8, row));
    const tw::syscolors::Rgb face { 212, 208, 200 };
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
    QByteArray badMagic = good;
    badMagic[0] = 'X';
    QByteArray truncated = good.left(good.size() - 1);
    QByteArray compressed = good;
    put32(compressed, 30, 1);
    QByteArray hugeWidth = good;
    put32(hugeWidth, 18, 0x7FFFFFFF);
    QByteArray badOffset = good;
    put32(badOffset, 10, 0xFFFFFFF0u);
    QByteArray zeroHeight = good;
    put32(zeroHeight, 22, 0);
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
    QByteArray file = bmp(1, 2, 8, [](int y) { return bytes({ y == 0 ? 1 : 2, 0, 0, 0 }); });
    // Same bytes read as top-down: the stored first row becomes the top.
    put32(file, 22, static_cast<quint32>(-2));
    const auto image = DibImage::Parse(file);
    ASSERT_TRUE(image.isOk());
    EXPECT_TRUE(image->topDown);
    EXPECT_EQ(image->scanLine(0)[0], 2);
    EXPECT_EQ(image->scanLine(1)[0], 1);
}

} // namespace bitmap_blend_test
