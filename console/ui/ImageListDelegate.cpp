/*
 * Adds a picture to the base delegate's style option by looking up the item's image index in a
 * fixed list.
 */
#include "console/ui/ImageListDelegate.h"

#include "console/ui/core/ItemRoles.h"

namespace tw::ui {

ImageListDelegate::ImageListDelegate(QList<QIcon> images, QSize imageSize, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_images(std::move(images))
    , m_imageSize(imageSize)
{
}

void ImageListDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // An item without this role yields 0 and so gets the first picture, if there is one.
    const int image = index.data(ImageIndexRole).toInt();
    if (image >= 0 && image < m_images.size()) {
        option->icon = m_images.at(image);
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->decorationSize = m_imageSize;
    }
}

} // namespace tw::ui
