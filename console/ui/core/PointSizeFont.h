#pragma once
// Font heights from sizes in points. Pure.

namespace tw::ui {

// a x b / c rounded to the nearest integer, halves away from zero, in
// 64-bit arithmetic; -1 when c is 0 or the result does not fit an int.
int MulDiv(int a, int b, int c);

// The character height of a font of that many points on a screen of that
// many pixels per logical inch, negative as the classic font record takes
// it: 12 points at 96 dpi are -16.
int PointSizeHeight(int points, int dotsPerInch);

} // namespace tw::ui
