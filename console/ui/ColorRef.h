#pragma once
// A colour as a COLORREF, the 0x00BBGGRR value that the preferences,
// definition files and grid styles store: red in the low byte, then green,
// then blue; the high byte is not read, and written as 0.

#include <QColor>

#include <cstdint>

namespace tw::ui {

inline QColor FromColorRef(std::uint32_t colorRef)
{
    return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

inline std::uint32_t ToColorRef(const QColor& colour)
{
    const QRgb rgb = colour.rgb();
    return std::uint32_t(qRed(rgb)) | (std::uint32_t(qGreen(rgb)) << 8) | (std::uint32_t(qBlue(rgb)) << 16);
}

} // namespace tw::ui
