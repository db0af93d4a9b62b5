#pragma once
// The outlook bar's colours: the fill behind a folder's child window and
// the background and text colours that the chooser preferences give. Pure.

#include "platform/syscolors/SysColors.h"

#include <cstdint>

namespace tw::ui {

// Four fifths of the way from the face colour to white: (c + 1020) / 5 per
// channel, integer division.
tw::syscolors::Rgb ChildFolderFill(tw::syscolors::Rgb face);

// The chooser preferences the bar follows. Colours are stored colour
// values (0x00BBGGRR).
struct ChooserPreferences {
    bool defaultColours = true;
    std::uint32_t background = 0;
    std::uint32_t foreground = 0;
    bool animate = false;
    bool smoothScroll = false;
};

// Where the bar reads the chooser preferences when the appearance changes.
class ChooserPreferencesSource {
public:
    virtual ~ChooserPreferencesSource() = default;
    virtual ChooserPreferences GetChooserPreferences() const = 0;
};

struct ChooserColours {
    tw::syscolors::Rgb background;
    tw::syscolors::Rgb text;
    friend bool operator==(const ChooserColours&, const ChooserColours&) = default;
};

// The application-workspace background behind window-colour text when the
// default colours are on, or when the stored two agree in their low 24 bits
// (text that could not be read); the stored colours otherwise.
ChooserColours ResolveChooserColours(const ChooserPreferences& preferences);

// A stored colour value (0x00BBGGRR) as a colour.
tw::syscolors::Rgb RgbFromColorRef(std::uint32_t value);

} // namespace tw::ui
