#pragma once
// The export's look-up of icon names ("#BMP(193)" cells) over the display
// icon table.

#include "console/html/DisplayIconLookup.h"

namespace tw::display {

class DisplayIconNames final : public html::DisplayIconLookup {
public:
    // The first display icon name of the bitmap; empty when none has it.
    QString FindDisplayIconName(int bitmap) const override;
};

} // namespace tw::display
