#pragma once
// Item roles that the console's models answer beside Qt's own, and that
// its list and tree views use.

#include <Qt>

namespace tw::ui {

enum ItemRole {
    // The value sorting compares: the number behind a formatted number, the
    // order of a picture; the display text where that is what sorts.
    RawValueRole = Qt::UserRole,
    // The index of an item's image in its list's image list (int; -1 none).
    ImageIndexRole,
    // The first role a model may define for itself.
    FirstModelRole,
};

} // namespace tw::ui
