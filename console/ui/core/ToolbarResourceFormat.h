#pragma once
// The console's toolbar resource file ("toolbar<number>.bin" among the
// numbered resources): the layout of a toolbar's buttons, beside the bitmap
// of the same number that holds their images side by side.
//
// 16-bit little-endian words:
//   offset 0  version, 1
//   offset 2  button width in pixels
//   offset 4  button height in pixels
//   offset 6  item count n
//   offset 8  n command ids, 0 for a separator
// Nothing may follow the ids. Pure.

#include "base/Result.h"

#include <QByteArray>
#include <QList>
#include <QSize>

namespace tw::ui {

struct ToolbarLayoutRecord {
    QSize buttonSize;
    QList<int> commands; // 0: separator
};

// The record of a toolbar resource file; an error for a short, long or
// unknown-version file or a button of no size.
Result<ToolbarLayoutRecord> ParseToolbarResource(const QByteArray& bytes);

} // namespace tw::ui
