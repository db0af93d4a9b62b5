#pragma once
// CImageListHelper: one image list from a list of numbered bitmap resources
// (console/ui/NumberedResources.h). Create and CreateMasked add every bitmap
// twice, so bitmap i gives images 2i and 2i + 1; CreateSingle adds each once.
// A bitmap that cannot be loaded gives empty images in its places, so the
// numbers of the others stay. UI thread only.

#include <QColor>
#include <QList>
#include <QPixmap>

namespace tw::ui {

class CImageListHelper {
public:
    CImageListHelper() = default;

    void AddBitmap(int resourceId) { m_ids.append(resourceId); }

    // Images as the bitmaps are; the size of the first bitmap is recorded.
    void Create();
    // The pixels of the mask colour are transparent (callers mostly give magenta).
    void CreateMasked(QColor maskColour);
    void CreateSingle();

    const QList<QPixmap>& GetImageList() const { return m_images; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    void build(int copies, const QColor* maskColour);

    int m_width = 0;
    int m_height = 0;
    QList<QPixmap> m_images;
    QList<int> m_ids;
};

} // namespace tw::ui
