#pragma once
// The size of a toolbar as a control bar: docked, floating or stretched,
// horizontal or vertical, with its border insets and an optional gripper.
//
// Layout requests carry a mode of LM_ bits and a length (-1 for none); bar
// styles are CBRS_ bits. Laying out wraps a copy of the buttons; with
// LM_COMMIT the caller keeps the wrapped buttons and the bar remembers the
// width a floating, dynamic bar was given. Pure: nothing here touches a window.

#include "console/ui/core/ToolbarLayout.h"

#include <cstdint>
#include <vector>

namespace tw::ui {

// Control-bar styles.
inline constexpr std::uint32_t CBRS_FLOATING = 0x0001;
inline constexpr std::uint32_t CBRS_SIZE_FIXED = 0x0002;
inline constexpr std::uint32_t CBRS_SIZE_DYNAMIC = 0x0004;
inline constexpr std::uint32_t CBRS_BORDER_LEFT = 0x0100;
inline constexpr std::uint32_t CBRS_BORDER_TOP = 0x0200;
inline constexpr std::uint32_t CBRS_BORDER_RIGHT = 0x0400;
inline constexpr std::uint32_t CBRS_BORDER_BOTTOM = 0x0800;
inline constexpr std::uint32_t CBRS_BORDER_ANY = 0x0F00;
inline constexpr std::uint32_t CBRS_TOOLTIPS = 0x0010;
inline constexpr std::uint32_t CBRS_FLYBY = 0x0020;
inline constexpr std::uint32_t CBRS_ALIGN_TOP = 0x2000;
inline constexpr std::uint32_t CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
inline constexpr std::uint32_t CBRS_ORIENT_HORZ = 0xA000;
inline constexpr std::uint32_t CBRS_ORIENT_VERT = 0x5000;
// Layout modes.
inline constexpr std::uint32_t LM_STRETCH = 0x01;
inline constexpr std::uint32_t LM_HORZ = 0x02;
inline constexpr std::uint32_t LM_MRUWIDTH = 0x04;
inline constexpr std::uint32_t LM_HORZDOCK = 0x08;
inline constexpr std::uint32_t LM_VERTDOCK = 0x10;
inline constexpr std::uint32_t LM_LENGTHY = 0x20;
inline constexpr std::uint32_t LM_COMMIT = 0x40;

// Pixels between the bar's edge and its buttons, per side.
struct ToolbarInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class ToolbarBarLayout {
public:
    // The gripper's own width (horizontal bar) or height (vertical bar).
    static constexpr int kGripperSize = 3;
    // The distance of the gripper from the bar's leading window edge.
    static constexpr int kGripperOffset = 5;

    explicit ToolbarBarLayout(const ToolbarLayout& buttons);

    std::uint32_t barStyle() const { return m_barStyle; }
    void setBarStyle(std::uint32_t style) { m_barStyle = style; }
    bool hasGripper() const { return m_gripper; }
    void setGripper(bool on) { m_gripper = on; }
    int mruWidth() const { return m_mruWidth; }
    bool isFloating() const { return (m_barStyle & CBRS_FLOATING) != 0; }
    bool isHorizontal() const { return (m_barStyle & CBRS_ORIENT_HORZ) != 0; }

    // Border insets for a horizontal or vertical bar: a fixed padding
    // (6 on the leading side, 2 elsewhere) plus 1 for each border style bit.
    ToolbarInsets Insets(bool horizontal) const;

    // Wraps buttons as the mode and length ask, measures them and adds the
    // insets; the result is at least the bar's minimum (32767 along a
    // stretched bar).
    ToolbarSize CalcButtonLayout(std::vector<ToolbarButton>& buttons, std::uint32_t mode, int length);

    // The docked size (with gripper space).
    ToolbarSize CalcFixedLayout(std::vector<ToolbarButton>& buttons, bool stretch, bool horizontal) const;

    // The size for a docking, floating or resizing request (with gripper space).
    ToolbarSize CalcDynamicLayout(std::vector<ToolbarButton>& buttons, int length, std::uint32_t mode);

    // Room for the gripper: 3 pixels along the bar, unless the bar has no
    // gripper or floats.
    ToolbarSize AddGripperSize(ToolbarSize size, bool horizontal) const;

    // The committing layout mode that follows a change of bar style.
    static std::uint32_t RelayoutMode(std::uint32_t newStyle);

private:
    // CalcButtonLayout without remembering a width; buttonsWidth gets the
    // width of the buttons alone.
    ToolbarSize Measure(std::vector<ToolbarButton>& buttons, std::uint32_t mode, int length, int& buttonsWidth) const;

    const ToolbarLayout& m_buttons;
    std::uint32_t m_barStyle = CBRS_TOP;
    int m_mruWidth = 32767;
    bool m_gripper = true;
};

} // namespace tw::ui
