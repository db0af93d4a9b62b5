#pragma once
// What the clock window takes from the toolkit's theme: colours of the
// theme's table by index, and the theme's second font. The furniture of
// the main frame provides the theme; ClassicClockTheme answers as the
// classic theme does. UI thread only.

#include <QColor>
#include <QFont>

#include <optional>

namespace tw::tools {

class ClockTheme {
public:
    static constexpr int kClockBackground = 30;
    static constexpr int kClockText = 46;

    virtual ~ClockTheme() = default;
    virtual QColor Colour(int index) const = 0;
    // Nothing when the theme has no font of its own.
    virtual std::optional<QFont> Font() const = 0;
};

// The classic theme: colour 30 is the menu bar's system colour, 46 the
// button text colour (platform/syscolors), any other index the system
// colour of that index; no font of its own.
class ClassicClockTheme final : public ClockTheme {
public:
    QColor Colour(int index) const override;
    std::optional<QFont> Font() const override { return std::nullopt; }
};

} // namespace tw::tools
