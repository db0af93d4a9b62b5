#pragma once
// The theme index of the appearance preferences ("Main Theme" on the
// "Appearance" page) and the values it hands to each part of the command-bars
// kit. Indexes 0 to 5 are "Office 2000", "Office XP", "Office 2003",
// "Native XP", "Windows XP" and "Office 2007"; any other index gives the
// values of "Office 2003". Pure.

namespace tw::ui {

struct ThemeValues {
    int commandBarsTheme = 2; // the kit's global command-bars paint theme
    // The stand-alone controls' theme is set twice, first to the forcing
    // value, then to the final one, so that the controls re-read it even when
    // the index is unchanged; the two always differ.
    int controlsForcing = 0;
    int controlsFinal = 2;
    int dockingTheme = 2; // the docking-pane manager's theme

    friend bool operator==(const ThemeValues&, const ThemeValues&) = default;
};

ThemeValues ThemeValuesFor(int themeIndex);

} // namespace tw::ui
