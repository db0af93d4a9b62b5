/*
 * Turns a fixed table of bitmap resource numbers into a flat icon list, whose indexes follow from
 * table order alone.
 */
#include "console/selection/ui/SelectionImages.h"

#include "console/ui/NumberedResources.h"

#include <QPainter>
#include <QPixmap>

#include <array>

namespace tw::selection {

namespace selection_images {

// Position fixes the index, so the repeated 306 entries must stay: 287 at position 16 owns indexes
// 32 and 33.
constexpr std::array<int, 57> kResources { 229, 293, 294, 230, 299, 903, 232, 300, 301, 302, 303, 298, 304, 305, 306,
    306, 287, 312, 330, 346, 306, 451, 414, 415, 416, 417, 419, 418, 421, 420, 565, 509, 611, 614, 615, 627, 629, 635,
    668, 693, 755, 754, 771, 780, 781, 782, 787, 788, 786, 783, 830, 851, 854, 853, 855, 621, 902 };

} // namespace selection_images

QList<QIcon> BuildSelectionImages()
{
    QList<QIcon> images;
    for (const int resource : selection_images::kResources) {
        QPixmap cell(kSelectionImageSize);
        cell.fill(Qt::transparent);
        const QPixmap bitmap = ui::LoadMaskedBitmapResource(resource);
        if (!bitmap.isNull()) {
            // The painter is destroyed with this block, before the icon is made from the cell.
            QPainter painter(&cell);
            painter.drawPixmap(0, 0, bitmap);
        }
        const QIcon icon(cell);
        images << icon << icon;
    }
    return images;
}

} // namespace tw::selection
