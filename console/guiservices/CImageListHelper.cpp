/*
 * Turns the collected bitmap ids into a list of images through one shared build, which empties the
 * list first and so can run again.
 */
#include "console/guiservices/CImageListHelper.h"

#include "console/ui/NumberedResources.h"

#include <QBitmap>

namespace tw::ui {

void CImageListHelper::Create()
{
    build(2, nullptr);
    if (!m_images.isEmpty()) {
        m_width = m_images.first().width();
        m_height = m_images.first().height();
    }
}

void CImageListHelper::CreateMasked(QColor maskColour)
{
    build(2, &maskColour);
}

void CImageListHelper::CreateSingle()
{
    build(1, nullptr);
}

void CImageListHelper::build(int copies, const QColor* maskColour)
{
    m_images.clear();
    for (const int id : m_ids) {
        QPixmap bitmap;
        bitmap.loadFromData(LoadBitmapResource(id), "BMP");
        // A bitmap that failed to load is not masked but still appended below, which keeps the
        // later image numbers in place.
        if (maskColour != nullptr && !bitmap.isNull())
            bitmap.setMask(bitmap.createMaskFromColor(*maskColour, Qt::MaskInColor));
        for (int copy = 0; copy < copies; ++copy)
            m_images.append(bitmap);
    }
}

} // namespace tw::ui
