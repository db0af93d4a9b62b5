#include "platform/syscolors/SysColors.h"

#include <array>
#include <utility>

namespace tw::syscolors {
namespace {

// The "Windows Classic" scheme; index 25 has no colour of its own.
constexpr std::array<Rgb, 31> kColors = { {
    { 212, 208, 200 }, // ScrollBar
    { 58, 110, 165 }, // Background
    { 10, 36, 106 }, // ActiveCaption
    { 128, 128, 128 }, // InactiveCaption
    { 212, 208, 200 }, // Menu
    { 255, 255, 255 }, // Window
    { 0, 0, 0 }, // WindowFrame
    { 0, 0, 0 }, // MenuText
    { 0, 0, 0 }, // WindowText
    { 255, 255, 255 }, // CaptionText
    { 212, 208, 200 }, // ActiveBorder
    { 212, 208, 200 }, // InactiveBorder
    { 128, 128, 128 }, // AppWorkspace
    { 10, 36, 106 }, // Highlight
    { 255, 255, 255 }, // HighlightText
    { 212, 208, 200 }, // BtnFace
    { 128, 128, 128 }, // BtnShadow
    { 128, 128, 128 }, // GrayText
    { 0, 0, 0 }, // BtnText
    { 212, 208, 200 }, // InactiveCaptionText
    { 255, 255, 255 }, // BtnHighlight
    { 64, 64, 64 }, // DkShadow3D
    { 212, 208, 200 }, // Light3D
    { 0, 0, 0 }, // InfoText
    { 255, 255, 225 }, // InfoBk
    { 0, 0, 0 }, // (none)
    { 0, 0, 128 }, // HotLight
    { 166, 202, 240 }, // GradientActiveCaption
    { 192, 192, 192 }, // GradientInactiveCaption
    { 10, 36, 106 }, // MenuHilight
    { 212, 208, 200 }, // MenuBar
} };

constexpr std::array<std::pair<int, int>, 18> kMetrics = { {
    { CxVScroll, 16 },
    { CyHScroll, 16 },
    { CyCaption, 18 },
    { CxBorder, 1 },
    { CyBorder, 1 },
    { CxFixedFrame, 3 },
    { CyFixedFrame, 3 },
    { CxIcon, 32 },
    { CyIcon, 32 },
    { CyMenu, 19 },
    { CyVScroll, 16 },
    { CxHScroll, 16 },
    { CxFrame, 4 },
    { CyFrame, 4 },
    { CxEdge, 2 },
    { CyEdge, 2 },
    { CxSmIcon, 16 },
    { CySmIcon, 16 },
} };

} // namespace

Rgb sysColor(int index)
{
    if (index < 0 || index >= static_cast<int>(kColors.size()))
        return {};
    return kColors[static_cast<std::size_t>(index)];
}

int systemMetric(int index)
{
    for (const auto& [metric, value] : kMetrics) {
        if (metric == index)
            return value;
    }
    return 0;
}

} // namespace tw::syscolors
