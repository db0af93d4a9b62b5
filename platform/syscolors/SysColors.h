#pragma once
// The classic Windows system colours and metrics, as one fixed table.
//
// Layouts and drawings that follow the classic look read their colours and
// sizes here instead of from the desktop, so that they come out the same on
// every machine and offscreen. Indices are those of the classic API
// (COLOR_BTNFACE is 15, SM_CXVSCROLL is 2, ...). All functions are pure and
// thread-safe.

#include <cstdint>

namespace tw::syscolors {

// Colour indices.
enum Color : int {
    ScrollBar = 0,
    Background = 1,
    ActiveCaption = 2,
    InactiveCaption = 3,
    Menu = 4,
    Window = 5,
    WindowFrame = 6,
    MenuText = 7,
    WindowText = 8,
    CaptionText = 9,
    ActiveBorder = 10,
    InactiveBorder = 11,
    AppWorkspace = 12,
    Highlight = 13,
    HighlightText = 14,
    BtnFace = 15,
    BtnShadow = 16,
    GrayText = 17,
    BtnText = 18,
    InactiveCaptionText = 19,
    BtnHighlight = 20,
    DkShadow3D = 21,
    Light3D = 22,
    InfoText = 23,
    InfoBk = 24,
    HotLight = 26,
    GradientActiveCaption = 27,
    GradientInactiveCaption = 28,
    MenuHilight = 29,
    MenuBar = 30,
};

// Metric indices.
enum Metric : int {
    CxVScroll = 2,
    CyHScroll = 3,
    CyCaption = 4,
    CxBorder = 5,
    CyBorder = 6,
    CxFixedFrame = 7,
    CyFixedFrame = 8,
    CxIcon = 11,
    CyIcon = 12,
    CyMenu = 15,
    CyVScroll = 20,
    CxHScroll = 21,
    CxFrame = 32,
    CyFrame = 33,
    CxEdge = 45,
    CyEdge = 46,
    CxSmIcon = 49,
    CySmIcon = 50,
};

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The classic colour of an index; black for an index the table does not hold.
Rgb sysColor(int index);

// The classic value of a metric in pixels at 96 dpi; 0 for an index the table does not hold.
int systemMetric(int index);

} // namespace tw::syscolors
