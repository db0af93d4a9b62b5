#pragma once
// BMP files built in memory for the bitmap tests.

#include <QByteArray>
#include <QList>

#include <functional>
#include <initializer_list>

namespace tw::ui::test {

inline void Put32(QByteArray& data, int offset, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        data[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline void Put16(QByteArray& data, int offset, quint16 value)
{
    data[offset] = static_cast<char>(value & 0xFF);
    data[offset + 1] = static_cast<char>(value >> 8);
}

// A BMP file of the given size and depth; pixel rows bottom-up, each row's
// bytes from rowBytes(y) where y counts from the top. Up to 8 bits per
// pixel the colour table holds the given 0xRRGGBB entries, padded with
// black to 2 to the power of the bits per pixel; its size is recorded as
// the colours used when tableEntries is not 0.
inline QByteArray BmpFile(int width, int height, int bits, const std::function<QByteArray(int)>& rowBytes,
    const QList<quint32>& colours = {}, int tableEntries = 0)
{
    const int stride = ((width * bits + 31) / 32) * 4;
    const int entries = tableEntries != 0 ? tableEntries : (bits <= 8 ? 1 << bits : 0);
    const int offset = 14 + 40 + entries * 4;
    QByteArray data(offset + stride * height, '\0');
    data[0] = 'B';
    data[1] = 'M';
    Put32(data, 2, static_cast<quint32>(data.size()));
    Put32(data, 10, static_cast<quint32>(offset));
    Put32(data, 14, 40);
    Put32(data, 18, static_cast<quint32>(width));
    Put32(data, 22, static_cast<quint32>(height));
    Put16(data, 26, 1);
    Put16(data, 28, static_cast<quint16>(bits));
    Put32(data, 46, static_cast<quint32>(tableEntries));
    for (int i = 0; i < colours.size() && i < entries; ++i)
        Put32(data, 54 + i * 4, colours.at(i));
    for (int y = 0; y < height; ++y) {
        const QByteArray row = rowBytes(y).leftJustified(stride, '\0', true);
        data.replace(offset + (height - 1 - y) * stride, row.size(), row);
    }
    return data;
}

inline QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray row;
    for (int v : values)
        row.append(static_cast<char>(v));
    return row;
}

} // namespace tw::ui::test
