#pragma once
// The image list of the selection panes' trees: 57 bitmaps of 17 x 17
// pixels, magenta (255, 0, 255) transparent, each added twice, so that the
// bitmap at position n has the list indexes 2n and 2n + 1. Smaller bitmaps
// sit in the top left of their cell. UI thread only.

#include <QIcon>
#include <QList>
#include <QSize>

namespace tw::selection {

inline constexpr QSize kSelectionImageSize { 17, 17 };

// The 114 images; a missing bitmap gives an empty cell.
QList<QIcon> BuildSelectionImages();

} // namespace tw::selection
