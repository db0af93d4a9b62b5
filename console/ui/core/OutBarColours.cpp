/*
 * Derives the colours of the bar: a lightened folder fill, and a background and foreground pair
 * taken from the preferences or the system colours.
 */
#include "console/ui/core/OutBarColours.h"

namespace tw::ui {

tw::syscolors::Rgb ChildFolderFill(tw::syscolors::Rgb face)
{
    // One part channel to four parts 255 (4 x 255 = 1020): 0 becomes 204, 192 becomes 242, 255
    // stays.
    const auto lighten = [](std::uint8_t channel) { return static_cast<std::uint8_t>((channel + 1020) / 5); };
    return { lighten(face.red), lighten(face.green), lighten(face.blue) };
}

tw::syscolors::Rgb RgbFromColorRef(std::uint32_t value)
{
    // Red is the lowest byte, as in a Windows COLORREF.
    return { static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF),
        static_cast<std::uint8_t>((value >> 16) & 0xFF) };
}

ChooserColours ResolveChooserColours(const ChooserPreferences& preferences)
{
    const ChooserColours defaults { tw::syscolors::sysColor(tw::syscolors::AppWorkspace),
        tw::syscolors::sysColor(tw::syscolors::Window) };
    if (preferences.defaultColours)
        return defaults;
    // Equal colours would hide the text, so the defaults apply; the top byte is ignored.
    if ((preferences.background & 0xFFFFFF) == (preferences.foreground & 0xFFFFFF))
        return defaults;
    return { RgbFromColorRef(preferences.background), RgbFromColorRef(preferences.foreground) };
}

} // namespace tw::ui
