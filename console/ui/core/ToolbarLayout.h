#pragma once
// Button layout of the console's toolbars: the size of each button, rows
// wrapped to a width, the whole size of the buttons and where each sits.
//
// A toolbar is an array of button records; a separator's bitmap field is its
// width. The toolbar window reports an item size for each record; a
// separator that ends a wrapped row is measured by rules that depend on the
// version of the toolbar library (major x 100 + minor: 470 and less the old
// library, 471, 472, and later ones). Pure: nothing here touches a window.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace tw::ui {

// Button states.
inline constexpr std::uint8_t TBSTATE_CHECKED = 0x01;
inline constexpr std::uint8_t TBSTATE_PRESSED = 0x02;
inline constexpr std::uint8_t TBSTATE_ENABLED = 0x04;
inline constexpr std::uint8_t TBSTATE_HIDDEN = 0x08;
inline constexpr std::uint8_t TBSTATE_WRAP = 0x20;
// Button styles.
inline constexpr std::uint8_t TBSTYLE_SEP = 0x01;

struct ToolbarButton {
    int bitmap = 0; // image index; for a separator its width
    int command = 0; // command id; a separator with an id holds a control placed on the toolbar
    std::uint8_t state = TBSTATE_ENABLED;
    std::uint8_t style = 0;

    bool isSeparator() const { return (style & TBSTYLE_SEP) != 0; }
    bool isHidden() const { return (state & TBSTATE_HIDDEN) != 0; }
    bool isWrapped() const { return (state & TBSTATE_WRAP) != 0; }
};

struct ToolbarSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const ToolbarSize&, const ToolbarSize&) = default;
};

struct ToolbarRect {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    friend bool operator==(const ToolbarRect&, const ToolbarRect&) = default;
};

class ToolbarLayout {
public:
    // The item size the toolbar window reports for a button record.
    using ReportedSize = std::function<ToolbarSize(const ToolbarButton&)>;

    ToolbarLayout(int comCtlVersion, ReportedSize reported);

    int comCtlVersion() const { return m_comCtlVersion; }

    // The reported size, corrected for a separator that ends a wrapped row:
    // width 0; height the reported height less 3 (old library), the
    // reported height (471) or the reported width (any other version).
    ToolbarSize GetActualButtonSize(const std::vector<ToolbarButton>& buttons, std::size_t index) const;

    // The size the visible buttons take, row by row.
    ToolbarSize CalcButtonsSize(const std::vector<ToolbarButton>& buttons) const;

    // Where each button sits (client coordinates of the button area, rows
    // as CalcButtonsSize walks them); hidden buttons get an empty rectangle.
    std::vector<ToolbarRect> ItemRects(const std::vector<ToolbarButton>& buttons) const;

    // Sets the wrap flags so that rows fit in width where a wrap point
    // exists; returns the number of rows.
    int WrapButtons(std::vector<ToolbarButton>& buttons, int width) const;

    // Wraps to the narrowest layout with as many rows as length allows
    // (horizontal), or to the width whose height comes closest to length
    // (vertical).
    void SizeButtons(std::vector<ToolbarButton>& buttons, int length, bool vertical) const;

private:
    int m_comCtlVersion;
    ReportedSize m_reported;
};

} // namespace tw::ui
