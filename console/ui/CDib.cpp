#include "console/ui/CDib.h"

#include "console/ui/core/DibFileHeader.h"

#include <QBuffer>
#include <QPainter>

namespace tw::ui {

QImage CDib::ToImage() const
{
    return IsValid() ? ToImage(HeaderBlock(), Bits().first(Info().imageSize)) : QImage();
}

QImage CDib::ToImage(QByteArrayView headerBlock, QByteArrayView bits)
{
    // Qt's reader decodes every depth, the run-length forms and the masks
    // from the file form.
    QByteArray file;
    QBuffer out(&file);
    out.open(QIODevice::WriteOnly);
    if (DibFileHeader::Write(out, headerBlock, bits) == 0)
        return {};
    return QImage::fromData(file, "BMP");
}

bool CDib::Paint(QPainter& painter, const QRect& destination, const QRect& source) const
{
    const QImage image = ToImage();
    if (image.isNull())
        return false;
    painter.drawImage(destination, image, source);
    return true;
}

} // namespace tw::ui
