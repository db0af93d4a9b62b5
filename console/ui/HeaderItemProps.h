#pragma once
// The properties that CFlatHeaderCtrl keeps for each of its sections
// beside Qt's own.

#include <QString>

namespace tw::ui {

struct HeaderItemProps {
    enum Flag : unsigned {
        AutoWidth = 0x01, // the width follows the contents
        AutoWidthWithArrow = 0x02, // ... with room for the sort arrow
        FixedWidth = 0x04, // the divider cannot be dragged; limits do not apply
        NoDragOut = 0x10, // the column may not be dragged out of the header
    };
    unsigned flags = 0;
    int minimumWidth = 0;
    int maximumWidth = -1; // the limits apply only when maximum >= minimum
    QString toolTip;

    bool HasLimits() const { return (flags & FixedWidth) == 0 && maximumWidth >= minimumWidth; }
};

} // namespace tw::ui
