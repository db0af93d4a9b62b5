#pragma once
// The colour of a COLORREF, the 0x00BBGGRR value that the preferences,
// definition files and grid styles store: red in the low byte, then green,
// then blue; the high byte is not read.

#include <QColor>

#include <cstdint>

namespace tw::ui {

inline QColor FromColorRef(std::uint32_t colorRef)
{
    return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

} // namespace tw::ui
