#pragma once
// The arithmetic of the "Time" window's digits. Pure.
//
// The face has eight positions from the left: hour tens, hour units, a
// colon, minute tens, minute units, a colon, second tens, second units.
// A position's value is its digit, or kColon.

#include <QTime>

#include <array>
#include <cstdint>

namespace tw::tools {

inline constexpr int kClockPositions = 8;
inline constexpr int kColon = 10;

// The values of the eight positions at that time (hours 0 to 23).
std::array<int, kClockPositions> ClockPositions(const QTime& time);

// The LCD look of a pixel of the digit bitmaps: black becomes the LCD
// background RGB(179, 183, 139), unlit dark red RGB(128, 0, 0) becomes
// RGB(158, 164, 108), lit red RGB(255, 0, 0) becomes black; any other
// colour stays. Pixels are 0xAARRGGBB (QRgb); the alpha channel is ignored
// and comes back opaque.
std::uint32_t LcdColour(std::uint32_t pixel);

// The LCD background.
inline constexpr std::uint32_t kLcdBackground = 0xFFB3B78B; // RGB(179, 183, 139)

} // namespace tw::tools
