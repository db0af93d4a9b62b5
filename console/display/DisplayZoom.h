#pragma once
// The zoom steps of a display grid, in percent: 60 to 400 in 13 values.
// A zoom that is not one of them stays as it is.

#include <array>

namespace tw::display {

inline constexpr std::array<int, 13> kDisplayZoomSteps { 60, 67, 75, 85, 100, 120, 145, 170, 200, 250, 300, 350, 400 };
inline constexpr int kDisplayZoomNormal = 100;

// The next larger step; 400 and values off the table stay.
int ZoomInStep(int zoom);
// The next smaller step; 60 and values off the table stay.
int ZoomOutStep(int zoom);
// One of the 13 values.
bool IsZoomStep(int zoom);

} // namespace tw::display
