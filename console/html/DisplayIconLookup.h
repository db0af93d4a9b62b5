#pragma once
// Names of the display icons by bitmap number, for exported cells that
// stand for an icon ("#BMP(193)"). The console hands the export the display
// icon table's names (console/display/DisplayIconNames.h); NoDisplayIcons
// knows no icon.

#include <QString>

namespace tw::html {

class DisplayIconLookup {
public:
    virtual ~DisplayIconLookup() = default;
    // The name of the first icon of the table with that bitmap number;
    // empty when none has it.
    virtual QString FindDisplayIconName(int bitmap) const = 0;
};

class NoDisplayIcons final : public DisplayIconLookup {
public:
    QString FindDisplayIconName(int) const override { return {}; }
};

} // namespace tw::html
